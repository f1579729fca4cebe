// The scene's OpenGL 1.1 calls over a drawing API that has no fixed-function
// pipeline (WebGL 1): begin/end, colour, vertex, the two matrix stacks with
// translate, rotate, scale and gluPerspective, viewport, clear and blending.
// Vertices are transformed here, as OpenGL would transform them, and gathered
// as triangles in one buffer; the buffer goes to the sink in one draw call
// when the frame ends or a state change forces it out. So a frame of 360
// stars costs one upload and one draw, not thousands of calls.
// Nothing here knows the browser: the page's sink talks to WebGL, the tests'
// sink keeps what it is given.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Web {

// Column-major, as OpenGL keeps its matrices.
using TMatrix = std::array<float, 16>;

// One vertex as the sink receives it: clip coordinates, then the colour,
// clamped to 0..1 as OpenGL clamps the current colour.
struct TVertex {
  float X, Y, Z, W;
  float R, G, B, A;
};
static_assert(sizeof(TVertex) == 8 * sizeof(float));

class TSink {
 public:
  virtual ~TSink() = default;
  virtual void Viewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void Clear(uint32_t mask, const float colour[4]) = 0;
  virtual void Blend(bool enabled, uint32_t source, uint32_t destination) = 0;
  // Independent triangles, three vertices each, drawn in order and
  // smooth-shaded.
  virtual void DrawTriangles(const TVertex* vertices, size_t count) = 0;
};

class TBatch {
 public:
  explicit TBatch(TSink& sink);

  void Begin(uint32_t mode);
  void End();
  void Color4f(float r, float g, float b, float a);
  void Vertex3f(float x, float y, float z);
  void Vertex3i(int32_t x, int32_t y, int32_t z);

  void MatrixMode(uint32_t mode);
  void LoadIdentity();
  void PushMatrix();
  void PopMatrix();
  void Translatef(float x, float y, float z);
  void Rotatef(float angle, float x, float y, float z);
  void Scalef(float x, float y, float z);
  // Multiplies the current matrix by m (column-major), rounded to single
  // precision first as OpenGL does.
  void MultMatrixd(const double m[16]);
  // GLU's perspective projection, computed in double precision as GLU does.
  void Perspective(double fovy, double aspect, double zNear, double zFar);

  void Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
  void ClearColor(float r, float g, float b, float a);
  void Clear(uint32_t mask);
  void Enable(uint32_t capability);
  void BlendFunc(uint32_t source, uint32_t destination);

  // Hands the gathered triangles to the sink; the end of every frame.
  void Flush();

  const TMatrix& Matrix(uint32_t mode) const;
  // The triangles gathered since the last flush.
  const std::vector<TVertex>& Pending() const { return pending_; }

  // OpenGL 1.1's smallest stack depths: a push beyond them, a pop of the
  // last matrix, is ignored as OpenGL ignores it (with an error nobody reads).
  static constexpr size_t kModelviewDepth = 32;
  static constexpr size_t kProjectionDepth = 2;

 private:
  std::vector<TMatrix>& Stack();
  TMatrix& Top() { return Stack().back(); }
  void MultiplyTop(const TMatrix& m);
  void Emit(const TVertex& v);
  void EmitPrimitiveVertex(const TVertex& v);
  // The matrix calls are errors between Begin and End; OpenGL ignores them.
  bool Inside() const { return mode_ != kNoPrimitive; }

  static constexpr uint32_t kNoPrimitive = 0xFFFFFFFF;

  TSink& sink_;
  std::vector<TMatrix> modelview_, projection_;
  uint32_t matrix_mode_;
  TMatrix clip_;  // projection x modelview, kept current
  bool clip_stale_ = true;
  float colour_[4] = {1, 1, 1, 1};
  float clear_colour_[4] = {0, 0, 0, 0};
  bool blend_ = false;
  uint32_t blend_source_, blend_destination_;

  // The primitive being built: its mode, the vertices it still needs, and
  // how many it has had.
  uint32_t mode_ = kNoPrimitive;
  TVertex first_{}, previous_{};
  std::array<TVertex, 3> quad_{};
  size_t count_ = 0;

  std::vector<TVertex> pending_;
};

}  // namespace Web
