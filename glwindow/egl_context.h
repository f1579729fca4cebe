// One EGL display and one desktop OpenGL context, in the compatibility
// profile (the scene draws in immediate mode and with GLU), for every
// surface the Wayland saver shows: one window surface per output, each made
// current in turn. The config is exactly 8 bits a channel: EGL offers deeper
// ones first, and a compositor that cannot show those shows nothing. Only
// the Linux tree with Wayland builds it (egl_wayland.cpp).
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
  // A window surface for surface at width x height, or nullptr.
  void* CreateSurface(wl_surface* surface, int width, int height);
  void ResizeSurface(void* surface, int width, int height);
  bool MakeCurrent(void* surface);
  // Presents the finished frame; no wait for a vertical blank (the
  // compositor's frame callbacks pace each surface).
  bool Swap(void* surface);
  void DestroySurface(void* surface);
  void Close();

 private:
  void* display_ = nullptr;
  void* config_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace CgWindow
