// One EGL display for every surface the Wayland saver shows, and for each
// output's surface a window surface with a desktop OpenGL context of its own,
// in the compatibility profile (the scene draws in immediate mode and with
// GLU), as the drawable of a context seam of its own (gl_context.h). Each
// scene keeps its GL state (projection, viewport, blending, its picture) in
// its own context, so making another output's surface current touches
// nothing of it: no projection to set again, no clear, every output keeps
// its trails. The config is exactly 8 bits a channel: EGL offers deeper ones
// first, and a compositor that cannot show those shows nothing; among those
// one that can preserve the back buffer is preferred. Only the Linux tree
// with Wayland builds it (egl_wayland.cpp).
#pragma once
#include <memory>
#include <string>

#include "glwindow/gl_context.h"

struct wl_display;
struct wl_surface;

namespace CgWindow {

class TEglDisplay {
 public:
  TEglDisplay() = default;
  TEglDisplay(const TEglDisplay&) = delete;
  TEglDisplay& operator=(const TEglDisplay&) = delete;
  ~TEglDisplay();

  // "" or the error line's text: no EGL, no desktop OpenGL config, no
  // compatibility profile (with EGL's error where it gave one).
  std::string Open(wl_display* display);
  // A window surface for surface with buffers of width x height pixels and
  // its own context, made current; or null, with error naming the call
  // that failed and EGL's error for it. Its swaps wait for no vertical
  // blank (the compositor's frame callbacks pace each surface); a resize
  // gives its buffers the new size from the next frame on.
  std::unique_ptr<TContextFiller> CreateSurface(wl_surface* surface, int width, int height, std::string& error);
  // call, which has just failed on this thread, with EGL's error for it
  // ("eglSwapBuffers gave EGL_BAD_SURFACE"): for a surface's context that
  // could not be made current or could not present.
  static std::string LastFailure(const char* call);
  // After every surface's context has been released.
  void Close();

 private:
  void* display_ = nullptr;
  void* config_ = nullptr;
  bool preservable_ = false;  // the config can keep the back buffer
  bool bufferAge_ = false;    // EGL_EXT_buffer_age
};

}  // namespace CgWindow
