// Win32 backend: the modal message box of ShowMessage and the error box. Our
// own window rather than MessageBox, whose modal loop is the system's: this
// box only says when it is closed, and the application's own loop runs
// meanwhile, so OnMessage and OnIdle go on behind it. The rest of the
// application's windows are disabled while it is open, as a modal box does.
// It is laid out for the DPI of the monitor it stands on, its font, icon and
// caption width taken at that DPI, and anew when it reaches another.
#include <algorithm>
#include <vector>

#include "forms/platform.h"
#include "forms/win32_backend.h"

namespace Forms::Platform {

struct TBox {
  HWND window = nullptr;
  HWND icon = nullptr, text = nullptr, button = nullptr;
  std::wstring title, body;
  bool closed = false;
  HFONT font = nullptr;
  HWND previousActive = nullptr;
  std::vector<HWND> disabled;
};

}  // namespace Forms::Platform

namespace Forms::Win32 {

namespace {

using Platform::TBox;

void LayOutBox(TBox& box, UINT dpi, const POINT* at);

constexpr wchar_t kBoxClass[] = L"TMessageForm";
// Open boxes, innermost last (an error box may open over the information box).
std::vector<TBox*> g_boxes;

TBox* BoxOf(HWND window) { return reinterpret_cast<TBox*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK BoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  TBox* box = BoxOf(window);
  if (HideCursorFor(message)) return TRUE;
  switch (message) {
    case WM_COMMAND:
      // OK, or Escape (which the dialog keys turn into IDCANCEL).
      if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && box) box->closed = true;
      return 0;
    case WM_CLOSE:
      if (box) box->closed = true;
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_DPICHANGED:
      // Laid out anew for the new DPI where the system puts it.
      if (box) {
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        POINT at{suggested.left, suggested.top};
        LayOutBox(*box, HIWORD(wParam), &at);
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
        ::SetFocus(::GetDlgItem(window, IDOK));
        return result;
      }
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterBoxClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BoxWindowProc;
  wc.hInstance = Instance();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kBoxClass;
  ::RegisterClassExW(&wc);
}

HFONT MessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics = NonClientMetricsForDpi(dpi);
  return metrics.lfMessageFont.lfHeight ? ::CreateFontIndirectW(&metrics.lfMessageFont) : nullptr;
}

// Wide enough for the whole caption beside the caption's icon and buttons.
int CaptionWidth(const std::wstring& title, UINT dpi) {
  NONCLIENTMETRICSW metrics = NonClientMetricsForDpi(dpi);
  HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  if (font) ::DeleteObject(font);
  return extent.cx + 4 * MetricForDpi(SM_CXSIZE, dpi);
}

// Line feeds become the system's line breaks.
std::wstring BoxText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return Wide(out);
}

struct TLayout {
  SIZE client;
  RECT icon, text, button;
};

// The message dialog's proportions in dialog units of the message font:
// margins of 8, spacing of 10, a 50 by 14 button, text at most half the
// screen wide.
TLayout LayOut(HFONT font, const std::wstring& title, const std::wstring& text, bool withIcon, UINT dpi) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  int unitX = std::max<int>(tm.tmAveCharWidth, 1), unitY = std::max<int>(tm.tmHeight, 1);
  RECT textRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  ::DrawTextW(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);

  int horzMargin = ::MulDiv(8, unitX, 4), vertMargin = ::MulDiv(8, unitY, 8);
  int horzSpacing = ::MulDiv(10, unitX, 4), vertSpacing = ::MulDiv(10, unitY, 8);
  int buttonWidth = ::MulDiv(50, unitX, 4), buttonHeight = ::MulDiv(14, unitY, 8);
  int iconSize = withIcon ? MetricForDpi(SM_CXICON, dpi) : 0;
  int textLeft = horzMargin + (withIcon ? iconSize + horzSpacing : 0);
  int textWidth = textRect.right, textHeight = textRect.bottom;
  int contentHeight = std::max(iconSize, textHeight);

  TLayout l{};
  l.client.cx = std::max({textLeft + textWidth + horzMargin, buttonWidth + 2 * horzMargin, CaptionWidth(title, dpi)});
  l.client.cy = vertMargin + contentHeight + vertSpacing + buttonHeight + vertMargin;
  l.icon = {horzMargin, vertMargin, horzMargin + iconSize, vertMargin + iconSize};
  l.text = {textLeft, vertMargin, textLeft + textWidth, vertMargin + textHeight};
  int buttonTop = vertMargin + contentHeight + vertSpacing, buttonLeft = (l.client.cx - buttonWidth) / 2;
  l.button = {buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight};
  return l;
}

// Placed and given its font by LayOutBox.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
  return ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
}

void Place(HWND child, const RECT& r) {
  if (child)
    ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU, kBoxExStyle = WS_EX_DLGMODALFRAME;

// Font, icon, text and button for dpi, and the window's size around them;
// at the given top left, or centred on the screen.
void LayOutBox(TBox& box, UINT dpi, const POINT* at) {
  HFONT font = MessageFont(dpi);
  TLayout layout = LayOut(font, box.title, box.body, box.icon != nullptr, dpi);
  if (box.icon) {
    int size = layout.icon.right - layout.icon.left;
    ::SendMessageW(box.icon, STM_SETICON,
                   reinterpret_cast<WPARAM>(::LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, size, size, LR_SHARED)), 0);
    Place(box.icon, layout.icon);
  }
  for (HWND child : {box.text, box.button})
    if (child) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Place(box.text, layout.text);
  Place(box.button, layout.button);
  if (box.font) ::DeleteObject(box.font);
  box.font = font;

  RECT outer{0, 0, layout.client.cx, layout.client.cy};
  AdjustForDpi(outer, kBoxStyle, kBoxExStyle, dpi);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  POINT place = at ? *at
                   : POINT{(::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2};
  ::SetWindowPos(box.window, nullptr, place.x, place.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The DPI of the monitor under the screen's middle, where a box opens.
UINT BoxDpi() {
  int x = ::GetSystemMetrics(SM_CXSCREEN) / 2, y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  return DpiAt(RECT{x, y, x + 1, y + 1});
}

BOOL CALLBACK DisableOther(HWND window, LPARAM param) {
  auto* box = reinterpret_cast<TBox*>(param);
  if (window != box->window && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    ::EnableWindow(window, FALSE);
    box->disabled.push_back(window);
  }
  return TRUE;
}

}  // namespace

bool BoxDialogMessage(MSG& msg) {
  if (g_boxes.empty()) return false;
  HWND box = g_boxes.back()->window;
  if (msg.hwnd != box && !::IsChild(box, msg.hwnd)) return false;
  return ::IsDialogMessageW(box, &msg);
}

}  // namespace Forms::Win32

namespace Forms::Platform {

using namespace Win32;

TBox* CreateBox(const std::string& title, const std::string& text, TBoxIcon icon) {
  RegisterBoxClass();
  auto* box = new TBox;
  box->body = BoxText(text);
  box->title = Wide(title);

  // Owned by the window that was active, so it stays above it, a topmost
  // saver window included. Made first in the screen's middle, on the
  // monitor it will stand on, then laid out with its children.
  box->previousActive = ::GetActiveWindow();
  box->window = ::CreateWindowExW(kBoxExStyle, kBoxClass, box->title.c_str(), kBoxStyle,
                                  ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1, 1,
                                  box->previousActive, nullptr, Instance(), box);
  if (icon == TBoxIcon::biError) box->icon = Child(box->window, L"STATIC", nullptr, SS_ICON, -1);
  box->text = Child(box->window, L"STATIC", box->body.c_str(), SS_LEFT | SS_NOPREFIX, -1);
  box->button = Child(box->window, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  LayOutBox(*box, BoxDpi(), nullptr);

  ::EnumThreadWindows(::GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(box));
  g_boxes.push_back(box);
  ::ShowWindow(box->window, SW_SHOWNORMAL);
  ::SetForegroundWindow(box->window);
  ::SetFocus(::GetDlgItem(box->window, IDOK));
  return box;
}

bool BoxClosed(TBox* box) { return box->closed; }

void DestroyBox(TBox* box) {
  g_boxes.erase(std::remove(g_boxes.begin(), g_boxes.end(), box), g_boxes.end());
  // Enabled again before the box goes, so activation returns to them.
  for (auto it = box->disabled.rbegin(); it != box->disabled.rend(); ++it)
    if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
  ::DestroyWindow(box->window);
  if (box->previousActive && ::IsWindow(box->previousActive)) ::SetActiveWindow(box->previousActive);
  if (box->font) ::DeleteObject(box->font);
  delete box;
}

}  // namespace Forms::Platform
