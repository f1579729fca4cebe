// The page's OpenGL layer against the desktop's calls: a frame of the scene
// is recorded by the recording stand-in exactly as the saver issues it, then
// replayed into the layer; every vertex the layer hands to WebGL must be the
// recorded vertex under the matrices OpenGL would have applied, in the
// recorded colour, and the whole frame must go out in one draw call. The
// reference matrices are computed here in double precision from OpenGL's and
// GLU's definitions, independently of the layer's single-precision ones.
#include "web/gl_batch.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "saver/frame.h"
#include "saver/scene_gl.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/scene_state.h"

using GlRecorder::Call;
using GlRecorder::Fn;
using Web::TBatch;
using Web::TVertex;

namespace {

// What the sink was told, in order.
struct Event {
  enum Kind { Viewport, Clear, Blend, Draw } kind;
  std::vector<TVertex> vertices;  // Draw
  double arg[4] = {};
};

class CaptureSink : public Web::TSink {
 public:
  std::vector<Event> events;
  void Viewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
    events.push_back({Event::Viewport, {}, {double(x), double(y), double(w), double(h)}});
  }
  void Clear(uint32_t mask, const float c[4]) override {
    events.push_back({Event::Clear, {}, {double(mask), c[0], c[1], c[3]}});
  }
  void Blend(bool on, uint32_t s, uint32_t d) override {
    events.push_back({Event::Blend, {}, {double(on), double(s), double(d), 0}});
  }
  void DrawTriangles(const TVertex* v, size_t n) override { events.push_back({Event::Draw, {v, v + n}, {}}); }
  size_t Draws() const {
    size_t n = 0;
    for (const Event& e : events) n += e.kind == Event::Draw;
    return n;
  }
};

void Replay(TBatch& batch, const Call& c) {
  const double* a = c.arg;
  auto u = [&](int i) { return static_cast<uint32_t>(a[i]); };
  auto f = [&](int i) { return static_cast<float>(a[i]); };
  auto n = [&](int i) { return static_cast<int32_t>(a[i]); };
  switch (c.fn) {
    case Fn::Begin: batch.Begin(u(0)); break;
    case Fn::BlendFunc: batch.BlendFunc(u(0), u(1)); break;
    case Fn::Clear: batch.Clear(u(0)); break;
    case Fn::ClearColor: batch.ClearColor(f(0), f(1), f(2), f(3)); break;
    case Fn::Color4f: batch.Color4f(f(0), f(1), f(2), f(3)); break;
    case Fn::Enable: batch.Enable(u(0)); break;
    case Fn::End: batch.End(); break;
    case Fn::LoadIdentity: batch.LoadIdentity(); break;
    case Fn::MatrixMode: batch.MatrixMode(u(0)); break;
    case Fn::PopMatrix: batch.PopMatrix(); break;
    case Fn::PushMatrix: batch.PushMatrix(); break;
    case Fn::Rotatef: batch.Rotatef(f(0), f(1), f(2), f(3)); break;
    case Fn::Scalef: batch.Scalef(f(0), f(1), f(2)); break;
    case Fn::Translatef: batch.Translatef(f(0), f(1), f(2)); break;
    case Fn::Vertex3f: batch.Vertex3f(f(0), f(1), f(2)); break;
    case Fn::Vertex3i: batch.Vertex3i(n(0), n(1), n(2)); break;
    case Fn::Viewport: batch.Viewport(n(0), n(1), n(2), n(3)); break;
    case Fn::Perspective: batch.Perspective(a[0], a[1], a[2], a[3]); break;
    case Fn::Count: break;
  }
}

// OpenGL's fixed-function transform in double precision, from the
// definitions of glTranslate, glRotate, glScale and gluPerspective.
struct Reference {
  using M = std::array<double, 16>;
  static constexpr M kI = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<M> modelview{kI}, projection{kI};
  bool projection_mode = false;
  double colour[4] = {1, 1, 1, 1};

  M& Top() { return projection_mode ? projection.back() : modelview.back(); }
  static M Mul(const M& a, const M& b) {
    M c{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) c[j * 4 + i] += a[k * 4 + i] * b[j * 4 + k];
    return c;
  }
  void Apply(const M& m) { Top() = Mul(Top(), m); }
  void Call(const GlRecorder::Call& c) {
    const double* a = c.arg;
    M m = kI;
    switch (c.fn) {
      case Fn::MatrixMode: projection_mode = a[0] == GL_PROJECTION; break;
      case Fn::LoadIdentity: Top() = kI; break;
      case Fn::PushMatrix: (projection_mode ? projection : modelview).push_back(Top()); break;
      case Fn::PopMatrix: (projection_mode ? projection : modelview).pop_back(); break;
      case Fn::Translatef: m[12] = a[0], m[13] = a[1], m[14] = a[2]; Apply(m); break;
      case Fn::Scalef: m[0] = a[0], m[5] = a[1], m[10] = a[2]; Apply(m); break;
      case Fn::Rotatef: {
        double l = std::hypot(a[1], a[2], a[3]), x = a[1] / l, y = a[2] / l, z = a[3] / l;
        double r = a[0] * std::numbers::pi / 180, co = std::cos(r), s = std::sin(r);
        m = {x * x * (1 - co) + co,     y * x * (1 - co) + z * s, x * z * (1 - co) - y * s, 0,
             x * y * (1 - co) - z * s, y * y * (1 - co) + co,     y * z * (1 - co) + x * s, 0,
             x * z * (1 - co) + y * s, y * z * (1 - co) - x * s, z * z * (1 - co) + co,     0,
             0, 0, 0, 1};
        Apply(m);
        break;
      }
      case Fn::Perspective: {
        double f = 1 / std::tan(a[0] * std::numbers::pi / 360), zn = a[2], zf = a[3];
        m = {f / a[1], 0, 0, 0, 0, f, 0, 0, 0, 0, (zf + zn) / (zn - zf), -1, 0, 0, 2 * zf * zn / (zn - zf), 0};
        Apply(m);
        break;
      }
      case Fn::Color4f:
        for (int k = 0; k < 4; ++k) colour[k] = std::clamp(a[k], 0.0, 1.0);
        break;
      default: break;
    }
  }
  TVertex Transform(double x, double y, double z) const {
    M pm = Mul(projection.back(), modelview.back());
    double v[4];
    for (int i = 0; i < 4; ++i) v[i] = pm[i] * x + pm[4 + i] * y + pm[8 + i] * z + pm[12 + i];
    return {float(v[0]), float(v[1]), float(v[2]), float(v[3]),
            float(colour[0]), float(colour[1]), float(colour[2]), float(colour[3])};
  }
};

// A vertex OpenGL would draw, and the size of the coordinates it was computed
// from: single-precision matrices lose digits in proportion to those and to
// the distance moved, not to the result (a point near the eye sums large
// terms to a small depth).
struct Expected {
  TVertex v;
  double scale;
};

// The triangles OpenGL draws for the calls, continuing from the state ref
// holds: a fan as (first, previous, this); a quad as its two halves about the
// diagonal from its first corner.
std::vector<Expected> ExpectedTriangles(Reference& ref, const std::vector<Call>& calls) {
  std::vector<Expected> out, primitive;
  double mode = 0;
  for (const Call& c : calls) {
    ref.Call(c);
    if (c.fn == Fn::Begin) {
      mode = c.arg[0];
      primitive.clear();
    } else if (c.fn == Fn::Vertex3f || c.fn == Fn::Vertex3i) {
      double scale = 1 + std::fabs(c.arg[0]) + std::fabs(c.arg[1]) + std::fabs(c.arg[2]);
      primitive.push_back({ref.Transform(c.arg[0], c.arg[1], c.arg[2]), scale});
    } else if (c.fn == Fn::End) {
      if (mode == GL_TRIANGLE_FAN)
        for (size_t i = 2; i < primitive.size(); ++i) out.insert(out.end(), {primitive[0], primitive[i - 1], primitive[i]});
      if (mode == GL_QUADS)
        for (size_t q = 0; q + 3 < primitive.size(); q += 4)
          out.insert(out.end(), {primitive[q], primitive[q + 1], primitive[q + 2], primitive[q], primitive[q + 2],
                                 primitive[q + 3]});
    }
  }
  return out;
}

::testing::AssertionResult Near(const TVertex& got, const Expected& want) {
  const float* g = &got.X;
  const float* w = &want.v.X;
  for (int k = 0; k < 8; ++k) {
    // Positions within a few units in the last place of their terms;
    // colours are copied, so exact up to the float conversion.
    double tolerance = k < 4 ? 1e-6 * (want.scale + std::fabs(want.v.W) + std::fabs(double(w[k]))) : 1e-7;
    if (std::fabs(double(g[k]) - w[k]) > tolerance)
      return ::testing::AssertionFailure() << "component " << k << " is " << g[k] << ", OpenGL gives " << w[k];
  }
  return ::testing::AssertionSuccess();
}

class WebLayerFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { TestScene::Reset(3); }
  void TearDown() override { TestScene::Restore(); }
};

// Frames of the scene through the start-up, a step's end and the turning
// view: the layer's vertices are OpenGL's, and each frame is one draw.
TEST_F(WebLayerFrameTest, FramesMatchOpenGLAndGoOutInOneDraw) {
  CaptureSink sink;
  TBatch batch(sink);
  // OpenGL's state carries over from the start-up through every frame.
  Reference ref;
  auto run = [&](auto draw) {
    GlRecorder::Reset();
    draw();
    for (const Call& c : GlRecorder::Calls()) Replay(batch, c);
    return ExpectedTriangles(ref, GlRecorder::Calls());
  };

  run([] { Drelmu::SetupSceneGL(640, 480); });
  batch.Flush();
  // Blending on, its function, the viewport, the projection's clear and the
  // first clear.
  ASSERT_EQ(sink.events.size(), 5u);
  EXPECT_EQ(sink.events[1].kind, Event::Blend);
  EXPECT_EQ(sink.events[1].arg[0], 1);
  EXPECT_EQ(sink.events[1].arg[1], GL_SRC_ALPHA);
  EXPECT_EQ(sink.events[1].arg[2], GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(sink.events[2].kind, Event::Viewport);
  EXPECT_EQ(sink.events[2].arg[2], 640);
  EXPECT_EQ(sink.events[3].arg[0], GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(sink.events[4].arg[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (int frame = 1; frame <= 40; ++frame) {
    TestScene::g_now = static_cast<uint32_t>(frame * 17);
    std::vector<Expected> expected = run([frame] { TestScene::Scene.DrawFrame(frame < 20 ? 1.0f : 60.0f); });
    ASSERT_EQ(batch.Pending().size(), expected.size()) << "frame " << frame;
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_TRUE(Near(batch.Pending()[i], expected[i])) << "frame " << frame << ", vertex " << i;
    size_t draws = sink.Draws();
    batch.Flush();
    EXPECT_EQ(sink.Draws(), draws + 1) << "frame " << frame;
    EXPECT_EQ(sink.events.back().vertices.size(), expected.size());
  }
  // The veil, 3 digits of bars and 360 stars of 12 triangles.
  EXPECT_GT(sink.events.back().vertices.size(), 360u * 12 * 3);
  // Every frame leaves the modelview current and at the identity, as on the desktop.
  for (int k = 0; k < 16; ++k) {
    EXPECT_FLOAT_EQ(batch.Matrix(GL_MODELVIEW)[k], float(ref.modelview.back()[k]));
    EXPECT_NEAR(batch.Matrix(GL_PROJECTION)[k], ref.projection.back()[k], 1e-6);
  }
}

TEST_F(WebLayerFrameTest, AFrameAllocatesNothing) {
  CaptureSink sink;
  TBatch batch(sink);
  for (int frame = 0; frame < 3; ++frame) {
    batch.Begin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 5000; ++i) batch.Vertex3i(i, i, 0);
    batch.End();
    batch.Flush();
  }
  AllocCounter::Start();
  batch.MatrixMode(GL_PROJECTION);
  batch.PushMatrix();
  batch.Rotatef(30, 0, 1, 0);
  batch.Begin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 5000; ++i) batch.Vertex3i(i, i, 0);
  batch.End();
  batch.PopMatrix();
  EXPECT_EQ(AllocCounter::Stop(), 0u);
}

}  // namespace
