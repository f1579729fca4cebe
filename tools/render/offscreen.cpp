// The context renders into a buffer the tool owns, in RGBA with a 24-bit depth
// buffer; the buffer's rows run bottom-up as GL's do, so Capture flips them
// into the top-down RGB the writers take, after glFinish.
#include "tools/render/offscreen.h"

#include <GL/osmesa.h>

namespace RenderTool {

namespace {
void Destroy(void* context) {
  if (!context) return;
  // Released first, so that Mesa frees the framebuffer it made for us.
  OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
  OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}
}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(context_); }

bool OffscreenContext::Create(int width, int height) {
  Destroy(context_);
  context_ = nullptr;
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!context) return false;
  context_ = context;
  width_ = width;
  height_ = height;
  buffer_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return OSMesaMakeCurrent(context, buffer_.data(), GL_UNSIGNED_BYTE, width, height) == GL_TRUE;
}

const uint8_t* OffscreenContext::Pixel(int x, int y) const {
  return &buffer_[(static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
}

Rgb OffscreenContext::Capture() const {
  glFinish();
  Rgb image{width_, height_, {}};
  image.Bytes.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = Pixel(x, y);
      image.Bytes.insert(image.Bytes.end(), p, p + 3);
    }
  return image;
}

}  // namespace RenderTool
