// The batch's sink on the page: WebGL 1 on the page's canvas, through the
// few functions of webgl_layer.js.
#pragma once
#include "web/gl_batch.h"

namespace Web {

class TWebGlSink final : public TSink {
 public:
  void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Clear(uint32_t mask, const float colour[4]) override;
  void Blend(bool enabled, uint32_t source, uint32_t destination) override;
  void DrawTriangles(const TVertex* vertices, size_t count) override;
};

}  // namespace Web
