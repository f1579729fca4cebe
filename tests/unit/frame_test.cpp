// One frame's GL calls through the recorder: the veil, the figure and the
// stars in order, each star a fan of three diamonds, points interpolated in
// truncating, wrapping integers, the veil's opacity from the rate, the
// figure's last three digits rounded to even, and a frame that allocates
// nothing, so a float shortcut or a per-frame allocation shows at once.
#include "saver/frame.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "digits/gl7seg.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/scene_state.h"

using namespace Drelmu;
using GlRecorder::Call;
using GlRecorder::Fn;

namespace {

class FrameTest : public ::testing::Test {
 protected:
  Drelmu::TScene& scene = TestScene::Scene;
  void SetUp() override { TestScene::Reset(); }
  void TearDown() override { TestScene::Restore(); }

  // The calls of the i-th star of the last frame: glBegin .. glEnd, 18 calls.
  static std::vector<Call> Star(int i) {
    const auto& calls = GlRecorder::Calls();
    size_t fans = 0;
    for (size_t k = 0; k < calls.size(); ++k)
      if (calls[k].fn == Fn::Begin && calls[k].arg[0] == GL_TRIANGLE_FAN && fans++ == static_cast<size_t>(i))
        return {calls.begin() + static_cast<long>(k), calls.begin() + static_cast<long>(k) + 18};
    return {};
  }
  // The digits of the figure in drawing order (ones first), decoded from the
  // bars of each batch; -1 for a batch that matches no digit.
  static std::vector<int> FigureDigits() {
    std::vector<int> digits;
    const auto& calls = GlRecorder::Calls();
    for (size_t k = 0; k < calls.size(); ++k) {
      if (calls[k].fn != Fn::Begin || calls[k].arg[0] != GL_QUADS) continue;
      uint8_t lit[7] = {};
      size_t end = k + 1;
      for (; calls[end].fn == Fn::Vertex3f; end += 4) {
        // The first corner of every bar is its (left, bottom), unique to it.
        const float bars[7][2] = {{-0.15f, 0.35f}, {0.15f, 0.05f}, {0.15f, -0.35f}, {-0.15f, -0.45f},
                                  {-0.25f, -0.35f}, {-0.25f, 0.05f}, {-0.15f, -0.05f}};
        for (int b = 0; b < 7; ++b)
          if (float(calls[end].arg[0]) == bars[b][0] && float(calls[end].arg[1]) == bars[b][1]) lit[b] = 1;
      }
      if (end == k + 1 && calls[end].fn == Fn::End && digits.empty()) continue;  // not a digit
      int match = -1;
      for (int d = 0; d <= 10; ++d)
        if (std::equal(lit, lit + 7, gl7Seg::DigitSegments[d].Segment)) match = d;
      if (end > k + 1) digits.push_back(match);
    }
    return digits;
  }
};

TEST_F(FrameTest, FirstFrameDrawsVeilFigureAndStarsInOrder) {
  scene.DrawFrame(1.0f);
  auto text = GlRecorder::CallsAsText();
  const std::vector<std::string> head = {
      "glMatrixMode(5889)", "glPushMatrix()", "glLoadIdentity()", "glBegin(7)", "glColor4f(0, 0, 0, 1)",
      "glVertex3i(-1, -1, 0)", "glVertex3i(1, -1, 0)", "glVertex3i(1, 1, 0)", "glVertex3i(-1, 1, 0)", "glEnd()",
      "glColor4f(1, 0, 0, 2)", "glTranslatef(-0.875, 0.949999988, 0)",
      "glScalef(0.0500000007, 0.0500000007, 0.0500000007)", "glTranslatef(-0.600000024, 0, 0)", "glBegin(7)"};
  ASSERT_GT(text.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(text.begin(), text.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(FigureDigits(), (std::vector<int>{1, 0, 0}));

  // After the figure: back to the perspective, the scene transform, the stars.
  auto pop = std::find(text.begin(), text.end(), "glPopMatrix()");
  ASSERT_NE(pop, text.end());
  const std::vector<std::string> scene = {"glPopMatrix()", "glMatrixMode(5888)", "glTranslatef(0, 0, -300)",
                                          "glRotatef(0, 1, 0, 0)", "glRotatef(0, 0, 1, 0)", "glBegin(6)"};
  EXPECT_EQ(std::vector<std::string>(pop, pop + static_cast<long>(scene.size())), scene);
  EXPECT_EQ(text.back(), "glLoadIdentity()");
  EXPECT_EQ(GlRecorder::CountOf(Fn::Begin), 1u + 3u + 360u);
  EXPECT_EQ(GlRecorder::CountOf(Fn::Vertex3i), 4u + 360u * 14u);
  EXPECT_EQ(GlRecorder::CountOf(Fn::PushMatrix), GlRecorder::CountOf(Fn::PopMatrix));
}

TEST_F(FrameTest, StarIsAFanOfThreeDiamonds) {
  scene.Shapes[0].Points[5] = {10, 20, 30, 255, 128, 0, 0};
  scene.DrawFrame(40.0f);  // Fade 0.25
  std::vector<std::string> star;
  for (const Call& c : Star(5)) star.push_back(GlRecorder::ToString(c));
  const std::vector<std::string> expected = {
      "glBegin(6)", "glColor4f(0.99609375, 0.5, 0, 0.25)", "glVertex3i(10, 20, 30)",
      "glColor4f(0.99609375, 0.5, 0, 0)",
      "glVertex3i(4, 20, 30)", "glVertex3i(10, 14, 30)", "glVertex3i(16, 20, 30)", "glVertex3i(10, 26, 30)",
      "glVertex3i(4, 20, 30)", "glVertex3i(10, 20, 24)", "glVertex3i(16, 20, 30)", "glVertex3i(10, 20, 36)",
      "glVertex3i(10, 14, 30)", "glVertex3i(10, 20, 24)", "glVertex3i(10, 26, 30)", "glVertex3i(10, 20, 36)",
      "glVertex3i(4, 20, 30)", "glEnd()"};
  EXPECT_EQ(star, expected);
}

TEST_F(FrameTest, PointsAreInterpolatedInIntegerArithmetic) {
  scene.Shapes[0].Points[0] = {0, 7, 100, 200, 10, 0, 0x00};
  scene.Shapes[1].Points[0] = {-10, 7, -100, 100, 20, 255, 0xFF};
  scene.Timeline.SourceShape = 0;
  scene.Timeline.TargetShape = 1;
  scene.Timeline.StepFrames = 3;
  scene.Timeline.StepFrame = 0;  // the frame advances it to 1 of 3
  scene.DrawFrame(1.0f);
  auto star = Star(0);
  EXPECT_EQ(GlRecorder::ToString(star[2]), "glVertex3i(-3, 7, 34)");  // -10/3 and -200/3 truncate toward zero
  EXPECT_FLOAT_EQ(float(star[1].arg[0]), 167 / 256.0f);  // 200 + (-100 / 3) = 167
  EXPECT_FLOAT_EQ(float(star[1].arg[1]), 13 / 256.0f);
  EXPECT_FLOAT_EQ(float(star[1].arg[2]), 85 / 256.0f);

  EXPECT_EQ(Interpolate(0, -10, 1, 3), -3);
  EXPECT_EQ(Interpolate(0, 2000000000, 3, 4), 426258176);  // the product wraps modulo 2^32
  EXPECT_EQ(Interpolate(5, 5, 7, 9), 5);
}

TEST_F(FrameTest, HoldStepDrawsTheTargetExactlyAndIgnoresTheSpareByte) {
  scene.Timeline.SourceShape = scene.Timeline.TargetShape = 1;
  scene.Timeline.StepFrames = 1000;
  scene.Timeline.StepFrame = 600;
  scene.DrawFrame(1.0f);
  auto first = GlRecorder::CallsAsText();
  for (int i = 0; i < kPointsPerShape; i += 59) {
    const TShapePoint& p = scene.Shapes[1].Points[i];
    EXPECT_EQ(GlRecorder::ToString(Star(i)[2]), "glVertex3i(" + std::to_string(p.X) + ", " + std::to_string(p.Y) +
                                                    ", " + std::to_string(p.Z) + ")");
  }
  for (auto& shape : scene.Shapes)
    for (auto& p : shape.Points) p.Spare = 0xA5;
  GlRecorder::Reset();
  scene.Timeline.StepFrame = 600;
  scene.DrawFrame(1.0f);
  EXPECT_EQ(GlRecorder::CallsAsText(), first);
}

TEST_F(FrameTest, FadeFollowsTheRate) {
  const std::pair<float, float> cases[] = {{1, 1}, {10, 1}, {20, 0.5f}, {100, 0.1f}, {2.5f, 1}};
  for (auto [fps, fade] : cases) {
    GlRecorder::Reset();
    scene.DrawFrame(fps);
    EXPECT_FLOAT_EQ(scene.Fade, fade) << fps;
    const auto& calls = GlRecorder::Calls();
    EXPECT_FLOAT_EQ(float(calls[4].arg[3]), fade);       // the veil
    EXPECT_FLOAT_EQ(float(calls[10].arg[3]), 2 * fade);  // the figure
  }
}

TEST_F(FrameTest, FigureShowsTheLastThreeDigitsRoundedToEven) {
  const std::pair<float, std::vector<int>> cases[] = {
      {59.5f, {0, 6, 0}}, {60.5f, {0, 6, 0}}, {1234.4f, {4, 3, 2}}, {7.0f, {7, 0, 0}}, {999.5f, {0, 0, 0}}};
  for (const auto& [fps, digits] : cases) {
    GlRecorder::Reset();
    scene.DrawFrame(fps);
    EXPECT_EQ(FigureDigits(), digits) << fps;
  }
}

// Hidden, the figure's calls alone are left out: the veil and the stars are
// the frame drawn with it, call for call.
TEST_F(FrameTest, AHiddenFigureLeavesOutItsCallsAlone) {
  scene.DrawFrame(40.0f);
  auto shown = GlRecorder::CallsAsText();
  auto figure_start = shown.begin() + 10;  // after the veil's glEnd
  auto figure_end = std::find(shown.begin(), shown.end(), "glPopMatrix()");
  ASSERT_EQ(shown[9], "glEnd()");
  ASSERT_LT(figure_start, figure_end);
  shown.erase(figure_start, figure_end);

  TestScene::Reset();
  scene.ShowFigure = false;
  scene.DrawFrame(40.0f);
  EXPECT_EQ(GlRecorder::CallsAsText(), shown);
  EXPECT_EQ(FigureDigits(), std::vector<int>{});
}

TEST_F(FrameTest, WithoutShapesOnlyVeilAndFigureAreDrawn) {
  TestScene::Reset(0);
  for (int i = 0; i < 40; ++i) scene.DrawFrame(60.0f);
  EXPECT_EQ(GlRecorder::CountOf(Fn::Begin), 40u * 4u);
  EXPECT_EQ(scene.Timeline.SourceShape, 0);
}

TEST_F(FrameTest, DrawingAllocatesNothing) {
  TestScene::Reset(5);
  Rtl::SetRandomSource(nullptr);
  GlRecorder::SetRecording(false);
  AllocCounter::Start();
  for (int i = 0; i < 5000; ++i) {
    TestScene::g_now += 3;
    scene.DrawFrame(333.0f);
  }
  EXPECT_EQ(AllocCounter::Stop(), 0u);
  EXPECT_EQ(GlRecorder::CountOf(Fn::Begin), 5000u * 364u);
}

}  // namespace
