// The X11 backend's native interface for code outside the framework that
// speaks Xlib itself: the GL context code (glwindow/glx.cpp,
// glwindow/glx_window_context.cpp) and hack mode (app/embedded_x11.cpp),
// which draws in its host's window without a form. Everything else of the
// backend stays behind forms/platform.h and forms/x11_display.h.
#pragma once
#include <X11/Xlib.h>

namespace Forms::X11 {

// Opens the connection as the application's Initialize does (once; it ends
// the program with a message on stderr when there is no display to open),
// for code that draws without a form.
void OpenDisplay();
// The connection, its screen and root.
Display* Dpy();
int ScreenNumber();
Window Root();
// The window GL draws in for a form's window: a child covering its client
// area that only the program sizes, within the form's size limit. Another
// client may make the form's window larger than GL can draw (XResizeWindow
// needs no window manager's consent), and the GL implementation reads the
// drawable's size on its own at any frame; the child never grows past the
// limit, so no frame buffer is made at a size it cannot take. Made on the
// first call, with the window's visual and colormap; destroyed with it.
Window DrawingWindow(Window form);

}  // namespace Forms::X11
