// The GLX filler of the context seam, for a TCGForm's drawing window and for
// a host's window alike: a context on one drawable, what its visual's frame
// buffer configuration promises of a swap (GLX_OML_swap_method's copy, or
// GLX_EXT_buffer_age), and the swap interval.
#pragma once
#include <GL/glx.h>

#include <functional>
#include <memory>
#include <string>

#include "glwindow/gl_context.h"

namespace CgWindow {

// GLX_OML_swap_method's and GLX_EXT_buffer_age's names, as their headers
// (not always installed) give them.
constexpr int kGlxSwapMethodOml = 0x8060;
constexpr int kGlxSwapCopyOml = 0x8062;
constexpr int kGlxBackBufferAgeExt = 0x20F4;

bool HasGlxExtension(Display* dpy, int screen, const char* name);

// Runs call and waits for the server's answer to its requests, noting the
// first X error they caused (the handler that was set is told of each as
// before): "" or that error as Xlib and the GLX extension name it
// ("GLXBadContext", "BadMatch (invalid parameter attributes)").
std::string XErrorDuring(Display* dpy, const std::function<void()>& call);
// glXGetConfig's own name for one of its results ("GLX_BAD_VISUAL").
const char* GlxConfigErrorName(int result);

// The filler for context on drawable, whose window has the visual visualId
// on screen. The filler destroys the context when released, then palette
// (a colormap of the program's, or 0).
std::unique_ptr<TContextFiller> MakeGlxFiller(Display* dpy, int screen, VisualID visualId, GLXDrawable drawable,
                                              GLXContext context, Colormap palette = 0);

// The one way a context is made for a window, a TCGForm's drawing window
// or a host's: in the visual the window has, its filler owning palette as
// above. Null where it cannot be made, with why naming the step and the X
// or GLX error that came of it.
std::unique_ptr<TContextFiller> MakeWindowGlxContext(Display* dpy, Window window, Colormap palette, std::string& why);

}  // namespace CgWindow
