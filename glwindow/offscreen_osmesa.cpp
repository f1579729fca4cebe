// The context renders into a buffer of its own, in RGBA with a 24-bit depth
// buffer; the buffer's rows run bottom-up as GL's do, so Pixel counts rows
// from the top as pictures do.
#include "glwindow/offscreen.h"

#include <GL/osmesa.h>

#include <cstddef>

namespace CgWindow {

namespace {
void Destroy(void* context) {
  if (!context) return;
  // Released first, so that Mesa frees the framebuffer it made for us.
  OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
  OSMesaDestroyContext(static_cast<OSMesaContext>(context));
}
}  // namespace

TOffscreenContext::~TOffscreenContext() { Destroy(context_); }

bool TOffscreenContext::Create(int width, int height) {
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

const uint8_t* TOffscreenContext::Pixel(int x, int y) const {
  return &buffer_[(static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
}

}  // namespace CgWindow
