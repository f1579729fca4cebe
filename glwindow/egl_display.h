// One EGL display and one desktop OpenGL context, in the compatibility
// profile (the scene draws in immediate mode and with GLU), shared by every
// surface the Wayland saver shows: one window surface per output, each the
// drawable of a context seam of its own (gl_context.h), made current in its
// turn. The config is exactly 8 bits a channel: EGL offers deeper ones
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
  // compatibility profile.
  std::string Open(wl_display* display);
  // The context on a window surface for surface at width x height, made
  // current, or null. Its swaps wait for no vertical blank (the
  // compositor's frame callbacks pace each surface).
  std::unique_ptr<TContextFiller> CreateSurface(wl_surface* surface, int width, int height);
  // After every surface's context has been released.
  void Close();

 private:
  void* display_ = nullptr;
  void* config_ = nullptr;
  void* context_ = nullptr;
  bool preservable_ = false;  // the config can keep the back buffer
  bool bufferAge_ = false;    // EGL_EXT_buffer_age
};

}  // namespace CgWindow
