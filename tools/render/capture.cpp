// The copy drops the alpha channel, which the saver never shows: its window
// is opaque, and the writers take RGB.
#include "tools/render/capture.h"

#include <GL/gl.h>

namespace RenderTool {

Rgb Capture(const CgWindow::TOffscreenContext& context) {
  glFinish();
  const int width = context.Width(), height = context.Height();
  Rgb image{width, height, {}};
  image.Bytes.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = context.Pixel(x, y);
      image.Bytes.insert(image.Bytes.end(), p, p + 3);
    }
  return image;
}

}  // namespace RenderTool
