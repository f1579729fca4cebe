// Win32 backend: the DPI of monitors and windows, and the system's metrics
// at a DPI. The manifest makes drelm.scr aware of each monitor's DPI; the
// calls that answer per monitor came with Windows 8.1 and 10, so they are
// looked up at run time, and where one is missing the answer falls back to
// the next older one and at last to the screen's LOGPIXELSY.
#include <algorithm>

#include "forms/dpi_scale.h"
#include "forms/win32_backend.h"

namespace Forms::Win32 {

namespace {

template <class F>
F User32(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// Windows 8.1's per-monitor DPI, from shcore.dll (loaded from the system
// folder only); MDT_EFFECTIVE_DPI is 0.
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
TGetDpiForMonitor GetDpiForMonitorCall() {
  static TGetDpiForMonitor call = [] {
    HMODULE shcore = ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<TGetDpiForMonitor>(reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  return call;
}

}  // namespace

UINT SystemDpi() {
  static const auto getDpiForSystem = User32<UINT(WINAPI*)()>("GetDpiForSystem");
  if (getDpiForSystem) return static_cast<UINT>(UsableDpi(static_cast<int>(getDpiForSystem())));
  HDC screen = ::GetDC(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return static_cast<UINT>(UsableDpi(dpi));
}

UINT MonitorDpi(HMONITOR monitor) {
  UINT x = 0, y = 0;
  if (TGetDpiForMonitor call = GetDpiForMonitorCall(); call && monitor && SUCCEEDED(call(monitor, 0, &x, &y)) && y)
    return y;
  return SystemDpi();
}

UINT DpiAt(const RECT& rect) { return MonitorDpi(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST)); }

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (getDpiForWindow && window)
    if (UINT dpi = getDpiForWindow(window)) return dpi;
  return window ? MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) : SystemDpi();
}

int MetricForDpi(int index, UINT dpi) {
  static const auto getSystemMetricsForDpi = User32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  if (getSystemMetricsForDpi) return getSystemMetricsForDpi(index, dpi);
  return MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi = User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  if (adjustForDpi && adjustForDpi(&rect, style, FALSE, exStyle, dpi)) return;
  // Before Windows 10 the frame stays at the system's DPI.
  ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

NONCLIENTMETRICSW NonClientMetricsForDpi(UINT dpi) {
  static const auto forDpi = User32<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) return metrics;
  metrics = {};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  // The system's answer is for its own DPI: the fonts taken to this one.
  auto system = static_cast<int>(SystemDpi());
  for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                         &metrics.lfStatusFont, &metrics.lfMessageFont})
    font->lfHeight = MulDiv(font->lfHeight, static_cast<int>(dpi), system);
  return metrics;
}

}  // namespace Forms::Win32
