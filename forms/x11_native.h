// The X11 backend's native interface for code outside the framework that
// speaks Xlib itself: the GL context code (glwindow/glx.cpp,
// glwindow/window_context_x11.cpp) and hack mode (app/embedded_x11.cpp),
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

}  // namespace Forms::X11
