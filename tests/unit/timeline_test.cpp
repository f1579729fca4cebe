// The timeline against a test clock: the camera curve through its keys, a
// step's length re-derived from the last one's time (ties to even, the tick's
// wrap, quotients that only extended precision keeps off a half), the first
// hold, the 120-degree turn rule, and shape choices that stay in range.
#include "saver/timeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scene_state.h"

using namespace Drelmu;

namespace {

class TimelineTest : public ::testing::Test {
 protected:
  Drelmu::TScene& scene = TestScene::Scene;
  void SetUp() override { TestScene::Reset(); }
  void TearDown() override { TestScene::Restore(); }
  // Advances to the end of the current step, each frame 1 ms later.
  void FinishStep() {
    int32_t frames = scene.Timeline.StepFrames - scene.Timeline.StepFrame;
    for (int32_t i = 0; i < frames; ++i) {
      TestScene::g_now += 1;
      scene.Timeline.AdvanceTimeline(scene.LastShape);
    }
  }
};

TEST(KeyCurve, PassesThroughTheKeys) {
  EXPECT_EQ(KeyCurve(10, 20, 30, 40, 0), 20);
  EXPECT_EQ(KeyCurve(350, 10, 200, 7, 0), 10);
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 0.999f}) {
    EXPECT_EQ(KeyCurve(42, 42, 42, 42, t), 42) << t;
    EXPECT_NEAR(KeyCurve(0, 100, 200, 300, t), 100 + 100 * t, 1e-4) << t;
  }
  EXPECT_NEAR(KeyCurve(0, 0, 0, 240, 0.5f), -15, 1e-5);
  EXPECT_NEAR(KeyCurve(0, 0, 120, 0, 0.5f), 67.5, 1e-5);
  EXPECT_NEAR(KeyCurve(0, 10, 350, 0, 0.99999f), 350, 0.05);  // no wrap modulo 360
}

struct PacingCase {
  int32_t frames;
  uint32_t last, now;
  int32_t expected;
};

TEST_F(TimelineTest, PacingDerivesTheNextStepFromTheLastOne) {
  const PacingCase cases[] = {
      {16, 0, 256, 125},
      {60, 1000, 2000, 120},
      {5, 0, 4000, 2},           // 2.5 goes to the even neighbour
      {16, 0, 64000, 1},         // 0.5 rounds to 0, which becomes 1
      {16, 500, 500, 1},         // no time measured
      {16, 0xFFFFFF00u, 256, 62},  // 512 ms across the wrap: 32 / 0.512 = 62.5
      {16, 0, 0x80000000u, 1},   // 2^31 ms reads as negative
      {16, 0, 0xFFFFFFFFu, 1},   // one tick short of a full turn: -1 ms
      {1 << 29, 0, 1, 1},        // the doubled length wraps negative
      // Quotients just off a half, which only extended precision keeps off
      // it: 2.4 s is held as 2.39999999999999991, so 6 / 2.4 is a little
      // more than 2.5; in double precision it would be 2.5 and go to 2.
      {3, 0, 2400, 3},
      {3, 0, 480, 13},           // 12.5000000000000005
      {3, 0, 32, 187},           // 187.499999999999996, 188 in double precision
      {3, 0, 800, 7},
      {13, 0, 416, 63},
      {183, 0, 480, 763},
      {192, 0, 2048, 187},
  };
  for (const auto& c : cases) {
    scene.Timeline.StepFrames = c.frames;
    scene.Timeline.LastStepTick = c.last;
    TestScene::g_now = c.now;
    scene.Timeline.AdaptStepFrames();
    EXPECT_EQ(scene.Timeline.StepFrames, c.expected) << c.frames << " frames, " << c.last << " to " << c.now;
    EXPECT_EQ(scene.Timeline.LastStepTick, c.now);
  }
}

TEST_F(TimelineTest, FirstStepIsAnUnturnedHoldOnShapeZero) {
  for (int frame = 1; frame <= 15; ++frame) {
    TestScene::g_now = static_cast<uint32_t>(frame * 16);
    scene.Timeline.AdvanceTimeline(scene.LastShape);
    EXPECT_EQ(scene.Timeline.StepFrame, frame);
    EXPECT_EQ(scene.Timeline.SourceShape, 0);
    EXPECT_EQ(scene.Timeline.TargetShape, 0);
    EXPECT_EQ(scene.Timeline.Yaw, 0);
    EXPECT_EQ(scene.Timeline.Pitch, 0);
  }
  TestScene::g_now = 256;
  TestScene::g_script = {1, 200, 0};  // target 1, then yaw 200 / pitch 0
  scene.Timeline.AdvanceTimeline(scene.LastShape);
  EXPECT_EQ(scene.Timeline.StepFrame, 0);
  EXPECT_EQ(scene.Timeline.StepFrames, 125);
  EXPECT_EQ(scene.Timeline.TargetShape, 1);
  EXPECT_EQ(scene.Timeline.YawKeys[3], 200);
  EXPECT_EQ(scene.Timeline.PitchKeys[3], 0);
  EXPECT_EQ(scene.Timeline.Yaw, 0);  // t = 0 of the new step: key 1, still 0
}

TEST_F(TimelineTest, KeyPairNeedsOneAxisToTurnAtLeast120) {
  TestScene::g_script = {1, 119, 119, 30, 119, 120, 0};
  scene.Timeline.StepFrame = scene.Timeline.StepFrames - 1;
  scene.Timeline.AdvanceTimeline(scene.LastShape);
  // 119/119 and 30/119 are drawn again; 120/0 is taken.
  EXPECT_TRUE(TestScene::g_script.empty());
  EXPECT_EQ(scene.Timeline.YawKeys[3], 120);
  EXPECT_EQ(scene.Timeline.PitchKeys[3], 0);
  EXPECT_EQ(scene.Timeline.YawKeys[2], 0);
  // Next step: the keys shift and the test compares with the new key 2: yaw
  // 120 -> 200 turns too little, but pitch 0 -> 240 is enough.
  TestScene::g_script = {200, 240};
  FinishStep();
  EXPECT_TRUE(TestScene::g_script.empty());
  EXPECT_EQ(scene.Timeline.YawKeys[1], 0);
  EXPECT_EQ(scene.Timeline.YawKeys[2], 120);
  EXPECT_EQ(scene.Timeline.YawKeys[3], 200);
  EXPECT_EQ(scene.Timeline.PitchKeys[3], 240);
}

TEST_F(TimelineTest, TwoShapesAlternateInAFixedOrder) {
  const int32_t expected[][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const auto& step : expected) {
    FinishStep();
    EXPECT_EQ(scene.Timeline.SourceShape, step[0]);
    EXPECT_EQ(scene.Timeline.TargetShape, step[1]);
  }
}

TEST_F(TimelineTest, ManyShapesStayInRangeAndTransitionsChangeShape) {
  TestScene::Reset(7);
  Rtl::SetRandomSource(nullptr);
  int transitions = 0;
  for (int i = 0; i < 5000; ++i) {
    TestScene::g_now += 15 + static_cast<uint32_t>(i % 10);
    scene.Timeline.AdvanceTimeline(scene.LastShape);
    ASSERT_GE(scene.Timeline.SourceShape, 0);
    ASSERT_LE(scene.Timeline.SourceShape, scene.LastShape);
    ASSERT_GE(scene.Timeline.TargetShape, 0);
    ASSERT_LE(scene.Timeline.TargetShape, scene.LastShape);
    ASSERT_GE(scene.Timeline.StepFrames, 1);
    ASSERT_GE(scene.Timeline.StepFrame, 0);
    ASSERT_LT(scene.Timeline.StepFrame, scene.Timeline.StepFrames);
    if (scene.Timeline.StepFrame == 0 && scene.Timeline.SourceShape != scene.Timeline.TargetShape) ++transitions;
    ASSERT_TRUE(std::isfinite(scene.Timeline.Yaw) && std::isfinite(scene.Timeline.Pitch));
  }
  EXPECT_GT(transitions, 10);
}

TEST_F(TimelineTest, FewerThanTwoShapesHoldWhileTheViewTurns) {
  for (int shapes : {1, 0}) {
    TestScene::Reset(shapes);
    Rtl::SetRandomSource(nullptr);
    for (int step = 0; step < 6; ++step) FinishStep();
    EXPECT_EQ(scene.Timeline.SourceShape, 0);
    EXPECT_EQ(scene.Timeline.TargetShape, 0);
    EXPECT_GE(std::fabs(scene.Timeline.YawKeys[2] - scene.Timeline.YawKeys[3]) + std::fabs(scene.Timeline.PitchKeys[2] - scene.Timeline.PitchKeys[3]), 120);
  }
}

}  // namespace
