// The page's sink forwards each call to the JavaScript layer as is: every
// conversion to WebGL happens in webgl_layer.js, and a frame's triangles
// cross to it as one array of floats, eight per vertex.
#include "web/webgl_sink_web.h"

// Implemented in webgl_layer.js.
extern "C" {
void drelm_webgl_viewport(int x, int y, int width, int height);
void drelm_webgl_clear(unsigned mask, float r, float g, float b, float a);
void drelm_webgl_blend(int enabled, unsigned source, unsigned destination);
void drelm_webgl_draw(const float* vertices, int count);
}

namespace Web {

void TWebGlSink::Viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  drelm_webgl_viewport(x, y, width, height);
}

void TWebGlSink::Clear(uint32_t mask, const float colour[4]) {
  drelm_webgl_clear(mask, colour[0], colour[1], colour[2], colour[3]);
}

void TWebGlSink::Blend(bool enabled, uint32_t source, uint32_t destination) {
  drelm_webgl_blend(enabled ? 1 : 0, source, destination);
}

void TWebGlSink::DrawTriangles(const TVertex* vertices, size_t count) {
  drelm_webgl_draw(&vertices->X, static_cast<int>(count));
}

}  // namespace Web
