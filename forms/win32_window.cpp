// Win32 backend: form windows. A form's window class bears the form's class
// name; its styles come from the border style, window state and form style
// set before the window is made; its size is the definition's outer size or
// client area, a scaled form's laid out for the DPI of the monitor it will
// stand on; the window procedure turns sizes, clicks and close requests
// into the form's events, and takes the system's new place and size when
// the window reaches a monitor of another DPI.
#include <windowsx.h>

#include <exception>
#include <map>
#include <set>
#include <vector>

#include "forms/dpi_scale.h"
#include "forms/monitors.h"
#include "forms/platform.h"
#include "forms/win32_backend.h"

namespace Forms::Win32 {

namespace {

// The window CreateWindowEx is making for a form, known from WM_NCCREATE on;
// the framework gets the handle only when CreateWindowEx returns, and
// WM_SIZE (and with it OnResize) comes before that.
std::map<const TForm*, HWND> g_creating;

// The largest client area each window may take (TForm::SetMaxClientSize).
std::map<HWND, SIZE> g_maxClient;

// The window that took the left button down; a release over its client area
// is a click.
HWND g_clickWindow = nullptr;

TForm* FormOf(HWND window) { return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

HBRUSH ColorBrush(TColor color) {
  if (IsSystemColor(color)) return ::GetSysColorBrush(static_cast<int>(color & 0xFF));
  // One brush per class, kept for the life of the process like the class.
  return ::CreateSolidBrush(static_cast<COLORREF>(color));
}

void StylesOf(const TForm& form, DWORD& style, DWORD& exStyle) {
  // GL windows need their children and siblings clipped; no harm elsewhere.
  style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  exStyle = 0;
  switch (form.BorderStyle) {
    case TBorderStyle::bsNone:
      style |= WS_POPUP;
      break;
    case TBorderStyle::bsSingle:
      style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case TBorderStyle::bsSizeable:
      style |= WS_OVERLAPPEDWINDOW;
      break;
    case TBorderStyle::bsDialog:
      // Fixed size, caption with the system menu and close button only.
      style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (form.WindowState == TWindowState::wsMaximized) style |= WS_MAXIMIZE;
  if (form.WindowState == TWindowState::wsMinimized) style |= WS_MINIMIZE;
  if (form.FormStyle == TFormStyle::fsStayOnTop) exStyle |= WS_EX_TOPMOST;
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The DPI a form's controls and client area are laid out at: the monitor's
// for a scaled form, the design's own for one in the screen's pixels.
int LayoutDpi(const TForm& form, UINT monitorDpi) {
  return form.Definition().Scaled ? static_cast<int>(monitorDpi) : kDesignDpi;
}

// Moved to a monitor of another DPI (or that monitor's DPI changed): the
// system suggests the rectangle that keeps the window's size for the new
// DPI. Taking it resizes the window, and WM_SIZE tells the form (a GL form
// sets its viewport to the new client size); a scaled form's controls are
// laid out anew at the new DPI.
void DpiChanged(TForm& form, HWND window, WPARAM wParam, LPARAM lParam) {
  const RECT& r = *reinterpret_cast<const RECT*>(lParam);
  LayOutControls(form, LayoutDpi(form, HIWORD(wParam)));
  ::SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

const wchar_t* RegisterFormClass(const TForm& form) {
  static std::set<std::wstring> registered;
  auto [it, inserted] = registered.insert(Wide(form.ClassName()));
  if (inserted) {
    const TFormDefinition& def = form.Definition();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A private DC: the GL form holds its DC from InitGL to FreeGL.
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = FormWindowProc;
    wc.hInstance = Instance();
    if (def.Icon) {
      std::wstring icon = Wide(def.Icon);
      wc.hIcon = ::LoadIconW(Instance(), icon.c_str());
      wc.hIconSm = static_cast<HICON>(::LoadImageW(Instance(), icon.c_str(), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ColorBrush(def.Color);
    wc.lpszClassName = it->c_str();
    ::RegisterClassExW(&wc);
  }
  return it->c_str();
}

LRESULT HandleFormMessage(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HideCursorFor(message)) return TRUE;
  switch (message) {
    case WM_SIZE:
      form.WindowResized();
      return 0;
    case WM_LBUTTONDOWN:
      g_clickWindow = window;
      ::SetCapture(window);
      return 0;
    case WM_LBUTTONUP:
      if (g_clickWindow == window) {
        g_clickWindow = nullptr;
        ::ReleaseCapture();
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        ::GetClientRect(window, &client);
        if (::PtInRect(&client, p)) form.WindowClicked();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != window) g_clickWindow = nullptr;
      break;
    case WM_CLOSE:
      // The framework decides: the main form ends the application, any other
      // form hides.
      form.WindowCloseRequested();
      return 0;
    case WM_ACTIVATE: {
      LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
      if (LOWORD(wParam) != WA_INACTIVE) FocusFirstControl(form);
      return result;
    }
    case WM_GETMINMAXINFO:
      if (auto it = g_maxClient.find(window); it != g_maxClient.end()) {
        // The limit is on the client area; the system's sizes are outer ones.
        RECT r{0, 0, it->second.cx, it->second.cy};
        ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        LONG w = r.right - r.left, h = r.bottom - r.top;
        if (info->ptMaxTrackSize.x > w) info->ptMaxTrackSize.x = w;
        if (info->ptMaxTrackSize.y > h) info->ptMaxTrackSize.y = h;
        if (info->ptMaxSize.x > w) info->ptMaxSize.x = w;
        if (info->ptMaxSize.y > h) info->ptMaxSize.y = h;
        return 0;
      }
      break;
    case WM_DPICHANGED:
      DpiChanged(form, window, wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush = ControlColor(form, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_NCDESTROY:
      g_maxClient.erase(window);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      form.WindowDestroyed();
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    g_creating[form] = window;
  }
  TForm* form = FormOf(window);
  if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
  // No exception may cross the system's frames; the form's events already
  // run under the error box, this catches the rest.
  try {
    return HandleFormMessage(*form, window, message, wParam, lParam);
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    // Not an error of ours, and it must not unwind through the system.
    std::terminate();
  }
  return 0;
}

// A borderless maximised form is the saver's full-screen window.
bool FullScreen(const TForm& form) {
  return form.BorderStyle == TBorderStyle::bsNone && form.WindowState == TWindowState::wsMaximized;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<TMonitor>*>(list)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// The whole primary monitor, for a full-screen form given no monitor of its
// own (MonitorBounds). Maximising alone leaves the size to whoever
// manages the windows: Windows does it, but under Wine without a window
// manager nobody does and the window keeps its designed size.
TRect SaverRect() {
  std::vector<TMonitor> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return FullScreenRect(monitors, {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
}

// The top left of a window of that outer size in the desktop's middle.
POINT DesktopCentred(int width, int height) {
  return {::GetSystemMetrics(SM_XVIRTUALSCREEN) + (::GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2,
          ::GetSystemMetrics(SM_YVIRTUALSCREEN) + (::GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2};
}

int ShowCommand(TWindowState state) {
  switch (state) {
    case TWindowState::wsMaximized:
      return SW_SHOWMAXIMIZED;
    case TWindowState::wsMinimized:
      return SW_SHOWMINIMIZED;
    case TWindowState::wsNormal:
      break;
  }
  return SW_SHOWNORMAL;
}

}  // namespace

HWND WindowOf(TForm& form) {
  if (form.HandleAllocated()) return reinterpret_cast<HWND>(form.Handle());
  auto it = g_creating.find(&form);
  return it == g_creating.end() ? nullptr : it->second;
}

}  // namespace Forms::Win32

namespace Forms::Platform {

using namespace Win32;

TWindow CreateFormWindow(TForm& form) {
  const TFormDefinition& def = form.Definition();
  const wchar_t* className = RegisterFormClass(form);
  DWORD style, exStyle;
  StylesOf(form, style, exStyle);

  // Where the window will stand at the design's size tells the monitor, and
  // with it the DPI to lay the form out for.
  int width = def.Width, height = def.Height;
  TRect full{};
  POINT at{def.Left, def.Top};
  if (FullScreen(form)) {
    full = form.MonitorBounds.Width() > 0 && form.MonitorBounds.Height() > 0 ? form.MonitorBounds : SaverRect();
    at = {full.Left, full.Top};
  } else if (def.Position == TPosition::poDesktopCenter) {
    at = DesktopCentred(width, height);
  }
  UINT monitorDpi = DpiAt(RECT{at.x, at.y, at.x + width, at.y + height});
  int dpi = LayoutDpi(form, monitorDpi);
  width = ScaleToDpi(width, dpi);
  height = ScaleToDpi(height, dpi);
  if (def.SizeIsClientArea) {
    RECT r{0, 0, width, height};
    AdjustForDpi(r, style & ~(WS_MAXIMIZE | WS_MINIMIZE), exStyle, monitorDpi);
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  if (FullScreen(form)) {
    width = full.Width();
    height = full.Height();
  } else if (def.Position == TPosition::poDesktopCenter) {
    at = DesktopCentred(width, height);
  }
  int x = at.x, y = at.y;

  // Owned by the application's window: the taskbar shows the application,
  // not each form.
  HWND window = ::CreateWindowExW(exStyle, className, Wide(form.Caption()).c_str(), style, x, y, width, height,
                                  ApplicationWindow(), nullptr, Instance(), &form);
  if (window) CreateControls(form, window, dpi);
  g_creating.erase(&form);
  return reinterpret_cast<TWindow>(window);
}

std::vector<TMonitor> Monitors() {
  std::vector<TMonitor> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty())
    monitors.push_back({{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}, true});
  return monitors;
}

double RefreshRate(TForm& form) {
  // The display device of the monitor under the window; 0 and 1 mean the
  // hardware's default, which says nothing of its rate.
  HWND window = WindowOf(form);
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!window || !::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info)) return 0;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!::EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return mode.dmDisplayFrequency > 1 ? mode.dmDisplayFrequency : 0;
}

void DestroyFormWindow(TForm& form) {
  HWND window = WindowOf(form);
  if (!window) return;
  DestroyControls(form);
  ::DestroyWindow(window);
}

void ShowFormWindow(TForm& form, bool visible) {
  HWND window = WindowOf(form);
  if (!window) return;
  // A form shown while it is being created, before it is made the main form,
  // is the first one: it will be.
  bool main = Application->MainForm == &form || !Application->MainForm;
  if (main && visible) ShowApplicationWindow(true);
  ::ShowWindow(window, visible ? ShowCommand(form.WindowState) : SW_HIDE);
  if (main && !visible) ShowApplicationWindow(false);
}

void SetFormCaption(TForm& form, const std::string& caption) {
  if (HWND window = WindowOf(form)) ::SetWindowTextW(window, Wide(caption).c_str());
}

void GetClientSize(TForm& form, int& width, int& height) {
  RECT r{};
  if (HWND window = WindowOf(form)) {
    ::GetClientRect(window, &r);
  } else if (const TFormDefinition& def = form.Definition(); def.SizeIsClientArea) {
    int dpi = LayoutDpi(form, DpiAt(RECT{def.Left, def.Top, def.Left + def.Width, def.Top + def.Height}));
    r = {0, 0, ScaleToDpi(def.Width, dpi), ScaleToDpi(def.Height, dpi)};
  }
  width = r.right - r.left;
  height = r.bottom - r.top;
}

}  // namespace Forms::Platform

namespace Forms::Platform {

void SetMaxClientSize(TForm& form, int width, int height) {
  HWND window = Win32::WindowOf(form);
  if (!window) return;
  Win32::g_maxClient[window] = SIZE{width, height};
  RECT client{};
  ::GetClientRect(window, &client);
  if (client.right <= width && client.bottom <= height) return;
  // Too large already: the system shrinks it through the new limit.
  RECT outer{};
  ::GetWindowRect(window, &outer);
  ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace Forms::Platform
