// Win32 backend: the application's window, the message queue, the
// application's cursor, the cursor's position and the search for a running
// copy's windows, and the frames' clock and timed wait.
#include "forms/platform.h"
#include "forms/win32_backend.h"
#include "rtl/clock.h"
#include "rtl/utf.h"

#include <mmsystem.h>

namespace Forms::Win32 {

namespace {
bool g_cursorHidden = false;
}  // namespace

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

std::wstring Wide(const std::string& text) { return Rtl::Utf8ToWide(text); }

namespace {

HWND g_application = nullptr;

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing the taskbar's entry closes the main form, as its own close
      // button would.
      if (Application->MainForm) Application->Protect([] { Application->MainForm->Close(); });
      return 0;
    case WM_ACTIVATE:
      // Chosen from the taskbar or with Alt+Tab: the main form takes over.
      if (LOWORD(wParam) != WA_INACTIVE && Application->MainForm && Application->MainForm->Visible() &&
          Application->MainForm->HandleAllocated())
        ::SetActiveWindow(reinterpret_cast<HWND>(Application->MainForm->Handle()));
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND ApplicationWindow() {
  if (g_application) return g_application;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ApplicationWindowProc;
  wc.hInstance = Instance();
  wc.hIcon = ::LoadIconW(Instance(), L"MAINICON");
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"TApplication";
  ::RegisterClassExW(&wc);
  // A caption and a system menu, as the taskbar's entry needs, but no size:
  // in the middle of the screen, where no one sees it.
  g_application = ::CreateWindowExW(0, L"TApplication", Wide(Application->Title).c_str(),
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                    ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                    nullptr, nullptr, Instance(), nullptr);
  return g_application;
}

void ShowApplicationWindow(bool visible) {
  if (HWND window = ApplicationWindow()) ::ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

bool HideCursorFor(UINT message) {
  if (message != WM_SETCURSOR || !g_cursorHidden) return false;
  ::SetCursor(nullptr);
  return true;
}

}  // namespace Forms::Win32

namespace Forms::Platform {

void Initialize() {}
bool TryInitialize() { return true; }  // the desktop is always there

bool PollMessage(TMsg& msg) {
  MSG m;
  // PM_NOYIELD: the frames are drawn back to back from the idle handler; an
  // empty queue must cost one look and no give-away of the time slice.
  if (!::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return false;
  msg.hwnd = reinterpret_cast<TWindow>(m.hwnd);
  msg.message = m.message;
  msg.wParam = m.wParam;
  msg.lParam = m.lParam;
  msg.time = m.time;
  msg.pt = {m.pt.x, m.pt.y};
  return true;
}

void WaitMessage() { ::WaitMessage(); }

int64_t PaceClock() { return Rtl::MonotonicUs(); }

void WaitMessageFor(int64_t microseconds) {
  // The system's timer ticks every 15.6 ms unless asked for finer: a frame
  // every 16.7 ms needs the millisecond (asked once, for the process).
  static const bool fine = ::timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fine;
  auto ms = static_cast<DWORD>((microseconds + 999) / 1000);
  // Wakes for any message that arrived, also one already seen but left.
  ::MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void DeliverMessage(const TMsg& msg) {
  MSG m{};
  m.hwnd = reinterpret_cast<HWND>(msg.hwnd);
  m.message = msg.message;
  m.wParam = msg.wParam;
  m.lParam = msg.lParam;
  m.time = msg.time;
  m.pt = {msg.pt.X, msg.pt.Y};
  if (Win32::BoxDialogMessage(m)) return;
  ::TranslateMessage(&m);
  ::DispatchMessageW(&m);
}

void PostQuitMessage() { ::PostQuitMessage(0); }

void SetCursorHidden(bool hidden) {
  Win32::g_cursorHidden = hidden;
  // Takes effect at once where the cursor stands over one of our windows;
  // elsewhere the next WM_SETCURSOR does it.
  ::SetCursor(hidden ? nullptr : ::LoadCursorW(nullptr, IDC_ARROW));
}

TPoint GetCursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

// FindWindow sees top-level windows of every process on the desktop, hidden
// ones included.
bool FindWindowByClass(const char* className) { return ::FindWindowA(className, nullptr) != nullptr; }

}  // namespace Forms::Platform
