// An OpenGL context that draws into memory through OSMesa (Mesa's software
// rasteriser), so frames can be rendered without a display: drelm-render's
// context, and the render tests'. Built where OSMesa is found
// (offscreen_osmesa.cpp).
#pragma once
#include <cstdint>
#include <vector>

namespace CgWindow {

class TOffscreenContext {
 public:
  TOffscreenContext() = default;
  TOffscreenContext(const TOffscreenContext&) = delete;
  TOffscreenContext& operator=(const TOffscreenContext&) = delete;
  ~TOffscreenContext();

  // Creates an RGBA context of width x height with a depth buffer, as the
  // saver's pixel format has, and makes it current. False on failure.
  bool Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The RGBA bytes of column x, row y counted from the top, once the drawing
  // is finished (glFinish); x and y must lie inside the picture.
  const uint8_t* Pixel(int x, int y) const;

 private:
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> buffer_;  // RGBA, bottom row first
};

}  // namespace CgWindow
