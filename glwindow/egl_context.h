// One EGL display for every surface the Wayland saver shows, and for each
// output's surface a window surface with a desktop OpenGL context of its own,
// in the compatibility profile (the scene draws in immediate mode and with
// GLU). Each scene keeps its GL state (projection, viewport, blending) in its
// own context, so making another output's surface current touches nothing
// of it: no projection to set again, no clear, every output keeps its
// trails. The config is exactly 8 bits a channel: EGL offers deeper ones
// first, and a compositor that cannot show those shows nothing. Only the
// Linux tree with Wayland builds it (egl_wayland.cpp).
#pragma once
#include <string>

struct wl_display;
struct wl_surface;

namespace CgWindow {

class TEglContext {
 public:
  TEglContext() = default;
  TEglContext(const TEglContext&) = delete;
  TEglContext& operator=(const TEglContext&) = delete;
  ~TEglContext();

  // "" or the error line's text: no EGL, no desktop OpenGL config, no
  // compatibility profile.
  std::string Open(wl_display* display);
  // A window surface for surface with buffers of width x height pixels and
  // its own context, made current; or nullptr.
  void* CreateSurface(wl_surface* surface, int width, int height);
  // Its buffers from the next frame on are width x height pixels.
  void ResizeSurface(void* surface, int width, int height);
  // The surface and its context current: nothing is drawn or cleared.
  bool MakeCurrent(void* surface);
  // Presents the finished frame; no wait for a vertical blank (the
  // compositor's frame callbacks pace each surface).
  bool Swap(void* surface);
  void DestroySurface(void* surface);
  void Close();

 private:
  void* display_ = nullptr;
  void* config_ = nullptr;
};

}  // namespace CgWindow
