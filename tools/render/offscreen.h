// An OpenGL context that draws into memory through OSMesa (Mesa's software
// rasteriser), so frames can be rendered without a display.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/render/image.h"

namespace RenderTool {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  ~OffscreenContext();

  // Creates an RGBA context of width x height with a depth buffer, as the
  // saver's pixel format has, and makes it current. False on failure.
  bool Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Finishes drawing and copies the colour buffer, top row first.
  Rgb Capture() const;
  // The RGBA bytes of column x, row y counted from the top (after glFinish);
  // x and y must lie inside the picture.
  const uint8_t* Pixel(int x, int y) const;

 private:
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> buffer_;  // RGBA, bottom row first
};

}  // namespace RenderTool
