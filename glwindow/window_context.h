// An OpenGL context for a window the program did not make (a screen-saver
// host's), in the visual the window already has: the host chose it for GL,
// and a window's visual cannot change. The window and its events stay the
// caller's; the context is reached through the seam (gl_context.h) like
// every other. Only the X11 tree has one (glx_window_context.cpp): Windows'
// saver modes draw in windows of their own (TCGForm).
#pragma once
#include <cstdint>
#include <string>

#include "glwindow/gl_context.h"

namespace CgWindow {

// Opens context on window, of width x height, current in it. False when the
// display or the visual has no OpenGL or the context cannot be made, with
// why naming the step and the X or GLX error ("" where the display has no
// OpenGL at all, which says everything). Release it only while the window
// still exists: a software rasteriser may corrupt its heap releasing a
// context whose window has gone, and a window that has gone leaves nothing
// to release.
bool OpenWindowContext(uintptr_t window, int width, int height, TGlContext& context, std::string& why);

}  // namespace CgWindow
