// Message records carry the Win32 message numbers on every platform, so the
// saver's input filter is one piece of code. On Windows <windows.h> defines
// the same names with the same values.
#pragma once
#include <cstdint>

#ifndef WM_ACTIVATE
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ACTIVATEAPP 0x001C
#define WM_NCACTIVATE 0x0086
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#endif

namespace Forms {

// A native window: an HWND on Windows, an X window id on X11.
using TWindow = uintptr_t;

struct TPoint {
  int32_t X = 0, Y = 0;
};

// The system message record: window, number, parameters, time, cursor point.
struct TMsg {
  TWindow hwnd = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
  TPoint pt;
};

// lParam of a pointer message: x in the low 16 bits, y in the high 16 bits.
constexpr intptr_t MakePointParam(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y) & 0xFFFFu) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu));
}

// The two halves of a parameter's low 32 bits, unsigned (LoWord, HiWord).
constexpr uint16_t LowWord(uintptr_t param) { return static_cast<uint16_t>(param & 0xFFFFu); }
constexpr uint16_t HighWord(uintptr_t param) { return static_cast<uint16_t>(param >> 16 & 0xFFFFu); }

// The point of a pointer message, each half signed: a point left of or above
// the window (a drag that left it) is negative.
constexpr TPoint PointFromParam(intptr_t lParam) {
  auto p = static_cast<uintptr_t>(lParam);
  return {static_cast<int16_t>(LowWord(p)), static_cast<int16_t>(HighWord(p))};
}

}  // namespace Forms
