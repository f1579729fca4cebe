// The batch's GL semantics, kept to what Mesa and GLU do where the scene could
// meet the edge cases: calls inside Begin/End that GL refuses are ignored, an
// axis of no length turns nothing, a degenerate perspective leaves the matrix
// alone, fans and quads become independent triangles, and an unfinished
// primitive draws nothing. The clip matrix is recomputed only when one changed.
#include "web/gl_batch.h"

#include <GL/gl.h>

#include <cmath>

namespace Web {

namespace {

constexpr TMatrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kPi = 3.14159265358979323846;

TMatrix Multiply(const TMatrix& a, const TMatrix& b) {
  TMatrix c{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      c[col * 4 + row] = sum;
    }
  return c;
}

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

TBatch::TBatch(TSink& sink)
    : sink_(sink),
      modelview_{kIdentity},
      projection_{kIdentity},
      matrix_mode_(GL_MODELVIEW),
      blend_source_(GL_ONE),
      blend_destination_(GL_ZERO) {
  modelview_.reserve(kModelviewDepth);
  projection_.reserve(kProjectionDepth);
  // A frame of 360 stars is 4320 triangles; the figure and the veil add a few.
  pending_.reserve(16384);
}

std::vector<TMatrix>& TBatch::Stack() { return matrix_mode_ == GL_PROJECTION ? projection_ : modelview_; }

const TMatrix& TBatch::Matrix(uint32_t mode) const {
  return mode == GL_PROJECTION ? projection_.back() : modelview_.back();
}

void TBatch::MultiplyTop(const TMatrix& m) {
  if (Inside()) return;
  Top() = Multiply(Top(), m);
  clip_stale_ = true;
}

void TBatch::MatrixMode(uint32_t mode) {
  if (Inside() || (mode != GL_MODELVIEW && mode != GL_PROJECTION)) return;
  matrix_mode_ = mode;
}

void TBatch::LoadIdentity() {
  if (Inside()) return;
  Top() = kIdentity;
  clip_stale_ = true;
}

void TBatch::PushMatrix() {
  auto& stack = Stack();
  size_t depth = matrix_mode_ == GL_PROJECTION ? kProjectionDepth : kModelviewDepth;
  if (Inside() || stack.size() >= depth) return;
  stack.push_back(stack.back());
}

void TBatch::PopMatrix() {
  auto& stack = Stack();
  if (Inside() || stack.size() <= 1) return;
  stack.pop_back();
  clip_stale_ = true;
}

void TBatch::Translatef(float x, float y, float z) {
  TMatrix m = kIdentity;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  MultiplyTop(m);
}

void TBatch::Scalef(float x, float y, float z) {
  TMatrix m = kIdentity;
  m[0] = x;
  m[5] = y;
  m[10] = z;
  MultiplyTop(m);
}

void TBatch::Rotatef(float angle, float x, float y, float z) {
  double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z);
  // An axis of no length turns nothing (Mesa leaves the matrix as it is).
  if (length <= 1e-4) return;
  double ux = x / length, uy = y / length, uz = z / length;
  double radians = angle * kPi / 180, c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  TMatrix m = kIdentity;
  m[0] = static_cast<float>(ux * ux * t + c);
  m[1] = static_cast<float>(uy * ux * t + uz * s);
  m[2] = static_cast<float>(ux * uz * t - uy * s);
  m[4] = static_cast<float>(ux * uy * t - uz * s);
  m[5] = static_cast<float>(uy * uy * t + c);
  m[6] = static_cast<float>(uy * uz * t + ux * s);
  m[8] = static_cast<float>(ux * uz * t + uy * s);
  m[9] = static_cast<float>(uy * uz * t - ux * s);
  m[10] = static_cast<float>(uz * uz * t + c);
  MultiplyTop(m);
}

void TBatch::MultMatrixd(const double m[16]) {
  TMatrix f;
  for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(m[i]);
  MultiplyTop(f);
}

void TBatch::Perspective(double fovy, double aspect, double zNear, double zFar) {
  double half = fovy / 2 * kPi / 180;
  double depth = zFar - zNear, sine = std::sin(half);
  // GLU leaves the matrix alone where the projection would divide by zero.
  if (depth == 0 || sine == 0 || aspect == 0) return;
  double cotangent = std::cos(half) / sine;
  double m[16] = {};
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  m[10] = -(zFar + zNear) / depth;
  m[11] = -1;
  m[14] = -2 * zNear * zFar / depth;
  MultMatrixd(m);
}

void TBatch::Color4f(float r, float g, float b, float a) {
  colour_[0] = r;
  colour_[1] = g;
  colour_[2] = b;
  colour_[3] = a;
}

void TBatch::Vertex3i(int32_t x, int32_t y, int32_t z) {
  Vertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void TBatch::Vertex3f(float x, float y, float z) {
  // A vertex outside Begin/End draws nothing.
  if (!Inside()) return;
  if (clip_stale_) {
    clip_ = Multiply(projection_.back(), modelview_.back());
    clip_stale_ = false;
  }
  const TMatrix& m = clip_;
  TVertex v{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15],
            Clamp01(colour_[0]),                      Clamp01(colour_[1]),
            Clamp01(colour_[2]),                      Clamp01(colour_[3])};
  EmitPrimitiveVertex(v);
}

void TBatch::Emit(const TVertex& v) { pending_.push_back(v); }

void TBatch::EmitPrimitiveVertex(const TVertex& v) {
  size_t k = count_++;
  switch (mode_) {
    case GL_TRIANGLES:
      Emit(v);
      return;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      // Every vertex after the second closes a triangle with the first and
      // the one before it.
      if (k == 0) first_ = v;
      if (k >= 2) {
        Emit(first_);
        Emit(previous_);
        Emit(v);
      }
      previous_ = v;
      return;
    case GL_QUADS:
      // Every fourth vertex completes a quad: two triangles about the
      // diagonal from its first corner. An unfinished quad draws nothing.
      if (k % 4 < 3) {
        quad_[k % 4] = v;
        return;
      }
      Emit(quad_[0]);
      Emit(quad_[1]);
      Emit(quad_[2]);
      Emit(quad_[0]);
      Emit(quad_[2]);
      Emit(v);
      return;
    default:
      return;  // points, lines and strips: the scene draws none
  }
}

void TBatch::Begin(uint32_t mode) {
  if (Inside()) return;
  mode_ = mode;
  count_ = 0;
}

void TBatch::End() {
  if (!Inside()) return;
  // Independent triangles of an unfinished GL_TRIANGLES run are dropped.
  if (mode_ == GL_TRIANGLES) pending_.resize(pending_.size() - count_ % 3);
  mode_ = kNoPrimitive;
}

void TBatch::Viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (Inside() || width < 0 || height < 0) return;
  Flush();
  sink_.Viewport(x, y, width, height);
}

void TBatch::ClearColor(float r, float g, float b, float a) {
  if (Inside()) return;
  clear_colour_[0] = Clamp01(r);
  clear_colour_[1] = Clamp01(g);
  clear_colour_[2] = Clamp01(b);
  clear_colour_[3] = Clamp01(a);
}

void TBatch::Clear(uint32_t mask) {
  if (Inside()) return;
  Flush();
  sink_.Clear(mask, clear_colour_);
}

void TBatch::Enable(uint32_t capability) {
  // Blending is the only capability the scene turns on; depth testing,
  // lighting and the rest have no part in it.
  if (Inside() || capability != GL_BLEND || blend_) return;
  Flush();
  blend_ = true;
  sink_.Blend(blend_, blend_source_, blend_destination_);
}

void TBatch::BlendFunc(uint32_t source, uint32_t destination) {
  if (Inside()) return;
  Flush();
  blend_source_ = source;
  blend_destination_ = destination;
  sink_.Blend(blend_, blend_source_, blend_destination_);
}

void TBatch::Flush() {
  if (pending_.empty()) return;
  // Vertices of a primitive still open stay for the next batch.
  size_t keep = 0;
  if (mode_ == GL_TRIANGLES) keep = count_ % 3;
  size_t ready = pending_.size() - keep;
  if (ready) sink_.DrawTriangles(pending_.data(), ready);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(ready));
}

}  // namespace Web
