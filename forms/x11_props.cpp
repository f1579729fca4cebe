// The hints that make window managers treat our windows as Windows would
// frame them: the border style as _MOTIF_WM_HINTS, the initial states, the
// PID and host for the manager's kill, a maximum size that never loosens a
// fixed one, and colours allocated with a black-or-white fallback.
#include "forms/x11_display.h"
#include "forms/x11_props.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>


namespace Forms::X11 {

// XStoreName writes the plain WM_NAME for managers that read only that; _NET_WM_NAME carries the
// same bytes typed as UTF8_STRING, with the length taken from size() and no terminator.
void SetTitle(Window window, const std::string& title) {
  Display* dpy = Dpy();
  XStoreName(dpy, window, title.c_str());
  XChangeProperty(dpy, window, Atoms()._NET_WM_NAME, Atoms().UTF8_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void SetClass(Window window, const char* name) {
  XClassHint hint;
  hint.res_name = const_cast<char*>(name);
  hint.res_class = const_cast<char*>(name);
  XSetClassHint(Dpy(), window, &hint);
}

void SetProtocols(Window window) {
  Display* dpy = Dpy();
  Atom protocols[] = {Atoms().WM_DELETE_WINDOW};
  XSetWMProtocols(dpy, window, protocols, 1);
  // Xlib takes format-32 property data as an array of long, so the pid is widened to long before
  // it is passed.
  long pid = getpid();
  XChangeProperty(dpy, window, Atoms()._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // The buffer is zeroed and gethostname is given one byte less than its size, so even a truncated
  // name still ends in a NUL.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty text;
    char* list[] = {host};
    // The conversion allocates text.value, which is freed once WM_CLIENT_MACHINE is set; if
    // gethostname or the conversion fails, the property is simply not written.
    if (XStringListToTextProperty(list, 1, &text)) {
      XSetWMClientMachine(dpy, window, &text);
      XFree(text.value);
    }
  }
}

void SetSizeHints(Window window, int x, int y, int width, int height, bool fixedSize) {
  XSizeHints* hints = XAllocSizeHints();
  // Marking the position as user-specified as well as program-specified asks the manager to place
  // the window at x, y rather than choosing a place itself.
  hints->flags = USPosition | PPosition | PSize | PWinGravity;
  hints->x = x;
  hints->y = y;
  hints->width = width;
  hints->height = height;
  hints->win_gravity = NorthWestGravity;
  // With the minimum equal to the maximum, the manager has no size to offer but the given one: 400
  // x 300 gives min = max = 400 x 300.
  if (fixedSize) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
  }
  XSetWMNormalHints(Dpy(), window, hints);
  XFree(hints);
}

void SetMaxSizeHint(Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  // When the window has no hints yet, the structure stays as XAllocSizeHints returned it, with no
  // flags set, so the maximum is treated as absent.
  XGetWMNormalHints(Dpy(), window, hints, &supplied);
  // A fixed size stays the tighter limit.
  bool had = (hints->flags & PMaxSize) && hints->max_width > 0 && hints->max_height > 0;
  // Example: a form fixed at 400 x 300 and then given a limit of 32767 x 32767 keeps 400 x 300;
  // without an earlier maximum it gets 32767 x 32767.
  hints->max_width = had ? std::min(hints->max_width, width) : width;
  hints->max_height = had ? std::min(hints->max_height, height) : height;
  hints->flags |= PMaxSize;
  XSetWMNormalHints(Dpy(), window, hints);
  XFree(hints);
}

void SetDecorations(Window window, TBorderStyle style) {
  // The layout of _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
  enum : long { kFunctions = 1, kDecorations = 2 };
  enum : long { kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
  enum : long { kDecorBorder = 2, kDecorResizeH = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                kDecorMaximize = 64 };
  // The flags word says that only the functions and decorations fields are meaningful; input mode
  // and status stay 0.
  long hints[5] = {kFunctions | kDecorations, 0, 0, 0, 0};
  switch (style) {
    case TBorderStyle::bsNone:
      // A borderless window gets no decorations, but the manager may still move and close it.
      hints[1] = kFuncMove | kFuncClose;
      hints[2] = 0;
      break;
    case TBorderStyle::bsDialog:
      hints[1] = kFuncMove | kFuncClose;
      hints[2] = kDecorBorder | kDecorTitle | kDecorMenu;
      break;
    case TBorderStyle::bsSingle:
      hints[1] = kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose;
      hints[2] = kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize;
      break;
    case TBorderStyle::bsSizeable:
      hints[1] = kFuncResize | kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose;
      hints[2] = kDecorBorder | kDecorResizeH | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize;
      break;
  }
  // The property's type is its own atom, and it is written as five 32-bit items.
  XChangeProperty(Dpy(), window, Atoms()._MOTIF_WM_HINTS, Atoms()._MOTIF_WM_HINTS, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void SetInitialStates(Window window, const std::vector<Atom>& states) {
  // An empty list writes nothing rather than an empty property.
  if (states.empty()) return;
  XChangeProperty(Dpy(), window, Atoms()._NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void SetDialogType(Window window) {
  Atom type = Atoms()._NET_WM_WINDOW_TYPE_DIALOG;
  XChangeProperty(Dpy(), window, Atoms()._NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
}

void SetIcon(Window window, int width, int height, const std::vector<uint32_t>& argb) {
  if (argb.empty()) return;
  // Format 32 properties travel as longs, whatever their size.
  std::vector<unsigned long> data;
  data.reserve(argb.size() + 2);
  // The layout of _NET_WM_ICON is width, height, then width × height pixels.
  data.push_back(static_cast<unsigned long>(width));
  data.push_back(static_cast<unsigned long>(height));
  for (uint32_t p : argb) data.push_back(p);
  XChangeProperty(Dpy(), window, Atoms()._NET_WM_ICON, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

unsigned long PixelOfRgb(uint8_t r, uint8_t g, uint8_t b, Colormap colormap) {
  XColor c{};
  // Multiplying by 257 scales 8 bits to 16: 255 becomes 65535 and 128 becomes 32896.
  c.red = static_cast<unsigned short>(r * 257);
  c.green = static_cast<unsigned short>(g * 257);
  c.blue = static_cast<unsigned short>(b * 257);
  c.flags = DoRed | DoGreen | DoBlue;
  // When the colormap can give no cell, the colour falls back by its mean brightness; for 212,
  // 208, 200 the mean is 206, above 127, so the result is white.
  if (!XAllocColor(Dpy(), colormap, &c)) return (r + g + b) / 3 > 127 ? WhitePixel(Dpy(), ScreenNumber()) : BlackPixel(Dpy(), ScreenNumber());
  return c.pixel;
}

unsigned long PixelOf(TColor color, Colormap colormap) {
  uint32_t rgb = color;
  switch (color) {
    case clBtnFace: rgb = 0xC8D0D4; break;  // 212, 208, 200
    case clWindow: rgb = 0xFFFFFF; break;
    case clWindowText: rgb = 0x000000; break;
    default: break;
  }
  return PixelOfRgb(static_cast<uint8_t>(rgb & 0xFF), static_cast<uint8_t>(rgb >> 8 & 0xFF),
                    static_cast<uint8_t>(rgb >> 16 & 0xFF), colormap);
}

}  // namespace Forms::X11
