// The X11 backend's native interface for code outside the framework that
// speaks Xlib itself: the GL context code (glwindow/glx.cpp) and hack mode
// (app/embedded_x11.cpp), which draws in its host's window by itself. Everything else of the backend
// stays behind forms/platform.h and forms/x11_display.h.
#pragma once
#include <X11/Xlib.h>

namespace Forms::X11 {

// The connection opened by Platform::Initialize (which ends the program with
// a message on stderr when there is no display to open), its screen and root.
Display* Dpy();
int ScreenNumber();
Window Root();

}  // namespace Forms::X11
