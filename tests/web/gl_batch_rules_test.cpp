// The layer's own rules where OpenGL has them: how primitives become
// triangles, what a call between Begin and End or beyond a stack's depth does,
// colour clamping, GLU's degenerate projections, and when the batch must go
// out before a state change.
#include "web/gl_batch.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

using Web::TBatch;
using Web::TVertex;

namespace {

struct Log : Web::TSink {
  std::string text;  // "V C B D6 " ...
  void Viewport(int32_t, int32_t, int32_t, int32_t) override { text += "V "; }
  void Clear(uint32_t, const float*) override { text += "C "; }
  void Blend(bool, uint32_t, uint32_t) override { text += "B "; }
  void DrawTriangles(const TVertex*, size_t n) override { text += "D" + std::to_string(n) + " "; }
};

struct PrimitiveCase {
  uint32_t mode;
  int vertices;
  size_t triangle_vertices;
};

TEST(WebLayerRules, PrimitivesBecomeTriangles) {
  const PrimitiveCase cases[] = {
      {GL_TRIANGLE_FAN, 0, 0}, {GL_TRIANGLE_FAN, 2, 0}, {GL_TRIANGLE_FAN, 3, 3}, {GL_TRIANGLE_FAN, 14, 36},
      {GL_POLYGON, 5, 9},      {GL_QUADS, 3, 0},        {GL_QUADS, 4, 6},        {GL_QUADS, 7, 6},
      {GL_QUADS, 8, 12},       {GL_TRIANGLES, 4, 3},    {GL_TRIANGLES, 6, 6},    {GL_LINES, 4, 0},
      {GL_POINTS, 3, 0},
  };
  for (const auto& c : cases) {
    Log sink;
    TBatch batch(sink);
    batch.Begin(c.mode);
    for (int i = 0; i < c.vertices; ++i) batch.Vertex3i(i, i * i, 1);
    batch.End();
    EXPECT_EQ(batch.Pending().size(), c.triangle_vertices) << "mode " << c.mode << ", " << c.vertices << " vertices";
  }
}

TEST(WebLayerRules, AFanTurnsAboutItsFirstVertexAndAQuadAboutItsFirstCorner) {
  Log sink;
  TBatch batch(sink);
  batch.Begin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 4; ++i) batch.Vertex3i(i, 0, 0);
  batch.End();
  batch.Begin(GL_QUADS);
  for (int i = 10; i < 14; ++i) batch.Vertex3i(i, 0, 0);
  batch.End();
  std::string xs;
  for (const TVertex& v : batch.Pending()) xs += std::to_string(int(v.X)) + " ";
  EXPECT_EQ(xs, "0 1 2 0 2 3 10 11 12 10 12 13 ");
}

TEST(WebLayerRules, ColoursAreClampedAndSmooth) {
  Log sink;
  TBatch batch(sink);
  batch.Begin(GL_TRIANGLE_FAN);
  batch.Color4f(2, -1, 0.25f, 1.5f);
  batch.Vertex3i(0, 0, 0);
  batch.Color4f(0, 1, 0, 0);
  batch.Vertex3i(1, 0, 0);
  batch.Vertex3i(0, 1, 0);
  batch.End();
  ASSERT_EQ(batch.Pending().size(), 3u);
  const TVertex& centre = batch.Pending()[0];
  EXPECT_EQ(centre.R, 1);
  EXPECT_EQ(centre.G, 0);
  EXPECT_EQ(centre.B, 0.25f);
  EXPECT_EQ(centre.A, 1);
  EXPECT_EQ(batch.Pending()[1].G, 1);
  EXPECT_EQ(batch.Pending()[1].A, 0);
}

TEST(WebLayerRules, CallsBetweenBeginAndEndThatOpenGLRefusesChangeNothing) {
  Log sink;
  TBatch batch(sink);
  batch.Begin(GL_TRIANGLE_FAN);
  batch.Translatef(5, 5, 5);
  batch.Rotatef(90, 0, 0, 1);
  batch.Scalef(2, 2, 2);
  batch.LoadIdentity();
  batch.PushMatrix();
  batch.MatrixMode(GL_PROJECTION);
  batch.Clear(GL_COLOR_BUFFER_BIT);
  batch.Viewport(0, 0, 1, 1);
  batch.Enable(GL_BLEND);
  batch.Begin(GL_QUADS);  // a second Begin is refused too: still a fan
  for (int i = 0; i < 3; ++i) batch.Vertex3i(i, 0, 0);
  batch.End();
  EXPECT_EQ(sink.text, "");
  ASSERT_EQ(batch.Pending().size(), 3u);
  EXPECT_EQ(batch.Pending()[2].X, 2);  // untransformed
  batch.Translatef(5, 0, 0);           // after End it applies
  EXPECT_EQ(batch.Matrix(GL_MODELVIEW)[12], 5);
  EXPECT_EQ(batch.Matrix(GL_PROJECTION)[12], 0);
}

TEST(WebLayerRules, VerticesOutsideBeginAndEndAndAStrayEndDrawNothing) {
  Log sink;
  TBatch batch(sink);
  batch.Vertex3i(1, 2, 3);
  batch.End();
  batch.Flush();
  EXPECT_TRUE(batch.Pending().empty());
  EXPECT_EQ(sink.text, "");
}

TEST(WebLayerRules, StacksHoldOpenGLsDepthsAndIgnoreWhatGoesBeyond) {
  const struct {
    uint32_t mode;
    size_t depth;
  } stacks[] = {{GL_MODELVIEW, TBatch::kModelviewDepth}, {GL_PROJECTION, TBatch::kProjectionDepth}};
  for (const auto& s : stacks) {
    Log sink;
    TBatch batch(sink);
    batch.MatrixMode(s.mode);
    batch.PopMatrix();  // the last matrix stays
    EXPECT_EQ(batch.Matrix(s.mode)[0], 1);
    for (size_t i = 1; i <= s.depth + 3; ++i) {
      batch.Translatef(1, 0, 0);
      batch.PushMatrix();
    }
    // Pushes beyond the depth were refused: popping depth - 1 times reaches
    // the bottom, whose matrix holds the first translation.
    for (size_t i = 1; i < s.depth + 5; ++i) batch.PopMatrix();
    EXPECT_EQ(batch.Matrix(s.mode)[12], 1) << "mode " << s.mode;
  }
}

TEST(WebLayerRules, PerspectiveAndRotationLeaveTheMatrixWhereGLUAndOpenGLWould) {
  const struct {
    double fovy, aspect, zn, zf;
    bool changes;
  } cases[] = {
      {90, 4.0 / 3, 0.1, 3000, true},
      {90, 0, 0.1, 3000, false},    // a window 0 wide
      {90, 1, 5, 5, false},         // no depth
      {0, 1, 0.1, 3000, false},     // no field of view
      {90, 1.0 / 0.0, 0.1, 3000, true},  // a window 0 high: x is squeezed to nothing, nothing raised
  };
  for (const auto& c : cases) {
    Log sink;
    TBatch batch(sink);
    batch.Perspective(c.fovy, c.aspect, c.zn, c.zf);
    EXPECT_EQ(batch.Matrix(GL_MODELVIEW)[15] == 0, c.changes) << c.fovy << " " << c.aspect << " " << c.zn;
  }
  Log sink;
  TBatch batch(sink);
  batch.Perspective(90, 2, 1, 3);
  EXPECT_NEAR(batch.Matrix(GL_MODELVIEW)[0], 0.5, 1e-7);  // cot(45) / aspect
  EXPECT_NEAR(batch.Matrix(GL_MODELVIEW)[10], -2, 1e-6);  // (far + near) / (near - far)
  EXPECT_NEAR(batch.Matrix(GL_MODELVIEW)[14], -3, 1e-6);  // 2 far near / (near - far)
  EXPECT_EQ(batch.Matrix(GL_MODELVIEW)[11], -1);
  batch.LoadIdentity();
  batch.Rotatef(90, 0, 0, 0);  // no axis: no turn
  EXPECT_EQ(batch.Matrix(GL_MODELVIEW)[0], 1);
  batch.Rotatef(90, 0, 0, 7);  // the axis is normalised
  EXPECT_NEAR(batch.Matrix(GL_MODELVIEW)[1], 1, 1e-7);
  EXPECT_NEAR(batch.Matrix(GL_MODELVIEW)[4], -1, 1e-7);
}

TEST(WebLayerRules, StateChangesSendTheBatchFirst) {
  Log sink;
  TBatch batch(sink);
  batch.Begin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) batch.Vertex3i(i, 0, 0);
  batch.End();
  batch.Enable(GL_BLEND);
  batch.Enable(GL_BLEND);       // already on: nothing to tell
  batch.Enable(GL_DEPTH_TEST);  // not the scene's: ignored
  batch.Begin(GL_TRIANGLES);
  for (int i = 0; i < 6; ++i) batch.Vertex3i(i, 0, 0);
  batch.End();
  batch.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch.Clear(GL_COLOR_BUFFER_BIT);
  batch.Viewport(0, 0, 4, 4);
  batch.Viewport(0, 0, -1, 4);  // refused, as OpenGL refuses a negative size
  batch.Flush();                // nothing left
  EXPECT_EQ(sink.text, "D3 B D6 B C V ");
}

}  // namespace
