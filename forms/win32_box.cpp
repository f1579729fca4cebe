// Win32 backend: the modal message box of ShowMessage and the error box. Our
// own window rather than MessageBox, whose modal loop is the system's: this
// box only says when it is closed, and the application's own loop runs
// meanwhile, so OnMessage and OnIdle go on behind it. The rest of the
// application's windows are disabled while it is open, as a modal box does.
#include <algorithm>
#include <vector>

#include "forms/platform.h"
#include "forms/win32_backend.h"

namespace Forms::Platform {

struct TBox {
  HWND window = nullptr;
  bool closed = false;
  HFONT font = nullptr;
  HWND previousActive = nullptr;
  std::vector<HWND> disabled;
};

}  // namespace Forms::Platform

namespace Forms::Win32 {

namespace {

using Platform::TBox;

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

NONCLIENTMETRICSW Metrics() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics;
}

HFONT MessageFont() {
  NONCLIENTMETRICSW metrics = Metrics();
  return metrics.lfMessageFont.lfHeight ? ::CreateFontIndirectW(&metrics.lfMessageFont) : nullptr;
}

// Wide enough for the whole caption beside the caption's icon and buttons.
int CaptionWidth(const std::wstring& title) {
  NONCLIENTMETRICSW metrics = Metrics();
  HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  if (font) ::DeleteObject(font);
  return extent.cx + 4 * ::GetSystemMetrics(SM_CXSIZE);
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
TLayout LayOut(HFONT font, const std::wstring& title, const std::wstring& text, bool withIcon) {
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
  int iconSize = withIcon ? ::GetSystemMetrics(SM_CXICON) : 0;
  int textLeft = horzMargin + (withIcon ? iconSize + horzSpacing : 0);
  int textWidth = textRect.right, textHeight = textRect.bottom;
  int contentHeight = std::max(iconSize, textHeight);

  TLayout l{};
  l.client.cx = std::max({textLeft + textWidth + horzMargin, buttonWidth + 2 * horzMargin, CaptionWidth(title)});
  l.client.cy = vertMargin + contentHeight + vertSpacing + buttonHeight + vertMargin;
  l.icon = {horzMargin, vertMargin, horzMargin + iconSize, vertMargin + iconSize};
  l.text = {textLeft, vertMargin, textLeft + textWidth, vertMargin + textHeight};
  int buttonTop = vertMargin + contentHeight + vertSpacing, buttonLeft = (l.client.cx - buttonWidth) / 2;
  l.button = {buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight};
  return l;
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& r, int id, HFONT font) {
  HWND child = ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 Instance(), nullptr);
  if (child && font) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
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
  box->font = MessageFont();
  std::wstring wideText = BoxText(text);
  bool withIcon = icon == TBoxIcon::biError;
  std::wstring wideTitle = Wide(title);
  TLayout layout = LayOut(box->font, wideTitle, wideText, withIcon);

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, exStyle = WS_EX_DLGMODALFRAME;
  RECT outer{0, 0, layout.client.cx, layout.client.cy};
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;

  // Owned by the window that was active, so it stays above it, a topmost
  // saver window included.
  box->previousActive = ::GetActiveWindow();
  box->window = ::CreateWindowExW(exStyle, kBoxClass, wideTitle.c_str(), style, x, y, width, height,
                                  box->previousActive, nullptr, Instance(), box);
  if (withIcon) {
    if (HWND picture = Child(box->window, L"STATIC", nullptr, SS_ICON, layout.icon, -1, nullptr))
      ::SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_ERROR)), 0);
  }
  Child(box->window, L"STATIC", wideText.c_str(), SS_LEFT | SS_NOPREFIX, layout.text, -1, box->font);
  Child(box->window, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, layout.button, IDOK, box->font);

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
