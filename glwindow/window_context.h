// An OpenGL context for a window the program did not make (a screen-saver
// host's), in the visual the window already has: the host chose it for GL,
// and a window's visual cannot change. The window and its events stay the
// caller's. Only the X11 tree has one (window_context_x11.cpp): Windows'
// saver modes draw in windows of their own (TCGForm).
#pragma once
#include <cstdint>

namespace CgWindow {

class TWindowContext {
 public:
  TWindowContext() = default;
  TWindowContext(const TWindowContext&) = delete;
  TWindowContext& operator=(const TWindowContext&) = delete;

  // Creates a context for window's visual and makes it current in the
  // window. False when the display or the visual has no OpenGL.
  bool Create(uintptr_t window);
  // Presents the finished frame.
  void PageFlip();
  // Releases the context. Only while the window still exists: a software
  // rasteriser may corrupt its heap releasing a context whose window has
  // gone, and a window that has gone leaves nothing to release. No
  // destructor does this on its own for that reason.
  void Release();

 private:
  uintptr_t window_ = 0;
  void* context_ = nullptr;
};

}  // namespace CgWindow
