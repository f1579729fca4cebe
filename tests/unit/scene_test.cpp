// The scene's one start-up, what every host gets from it; and the ticks of
// the host's simulated clock.
#include "saver/scene.h"

#include <gtest/gtest.h>

#include "saver/scene_host.h"

#include "tests/support/scene_state.h"

namespace {

class SceneStartTest : public ::testing::Test {
 protected:
  void SetUp() override { TestScene::Reset(); }
  void TearDown() override { TestScene::Restore(); }
};

TEST_F(SceneStartTest, SetsUpGlInTheFormsOrder) {
  Drelmu::TScene scene;
  scene.Start(TestScene::MakeShapes(2), 800, 600, 0);
  const std::vector<std::string> gl = {
      "glClearColor(0, 0, 0, 0)", "glEnable(3042)", "glBlendFunc(770, 771)", "glMatrixMode(5889)",
      "glLoadIdentity()", "gluPerspective(90, 1.33333333, 0.1, 3000)", "glMatrixMode(5888)",
      "glLoadIdentity()", "glViewport(0, 0, 800, 600)", "glClear(16384)", "glClear(16640)"};
  EXPECT_EQ(GlRecorder::CallsAsText(), gl);
}

// The host's switch holds for the scene it runs and for each one it starts
// later; the veil (the one other batch of quads) is drawn either way.
TEST_F(SceneStartTest, TheHostsFigureSwitchHoldsAcrossStarts) {
  Drelmu::TSceneHost host;
  auto quads_of_a_frame = [&host] {
    GlRecorder::Reset();
    host.Frame();
    size_t quads = 0;
    for (const auto& call : GlRecorder::Calls()) quads += call.fn == GlRecorder::Fn::Begin && call.arg[0] == 7;
    return quads;
  };
  host.Start(TestScene::MakeShapes(2), 64, 48, 1);
  EXPECT_EQ(quads_of_a_frame(), 4u);  // the veil and three digits
  host.SetShowFigure(false);
  EXPECT_EQ(quads_of_a_frame(), 1u);
  host.Start(TestScene::MakeShapes(2), 64, 48, 1);
  EXPECT_FALSE(host.Scene().ShowFigure);
  EXPECT_EQ(quads_of_a_frame(), 1u);
  host.SetShowFigure(true);
  EXPECT_EQ(quads_of_a_frame(), 4u);
}

TEST_F(SceneStartTest, TakesTheLibraryAndStartsAnUnturnedHoldOnShapeZero) {
  struct Case {
    int shapes;
    int32_t last;
  };
  for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{3, 2}}) {
    Drelmu::TScene scene;
    // What a scene that ran before has left: a start puts it back.
    scene.Timeline.SourceShape = scene.Timeline.TargetShape = 1;
    scene.Timeline.StepFrame = 9;
    scene.Timeline.YawKeys[2] = scene.Timeline.PitchKeys[3] = 200;
    scene.Timeline.Yaw = scene.Timeline.Pitch = 45;
    scene.Timeline.StepFrames = 50;
    scene.Start(TestScene::MakeShapes(c.shapes), 64, 48, 0xFFFFFFF0u);
    EXPECT_EQ(scene.Shapes.size(), static_cast<size_t>(c.shapes));
    EXPECT_EQ(scene.LastShape, c.last) << c.shapes;
    EXPECT_EQ(scene.Timeline.SourceShape, 0);
    EXPECT_EQ(scene.Timeline.TargetShape, 0);
    EXPECT_EQ(scene.Timeline.StepFrame, 0);
    EXPECT_EQ(scene.Timeline.LastStepTick, 0xFFFFFFF0u);
    EXPECT_EQ(scene.Timeline.Yaw, 0);
    EXPECT_EQ(scene.Timeline.Pitch, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(scene.Timeline.YawKeys[k] + scene.Timeline.PitchKeys[k], 0) << k;
    EXPECT_EQ(scene.Timeline.StepFrames, 50);  // the step length carries over
  }
  EXPECT_EQ(Drelmu::TScene{}.Timeline.StepFrames, Drelmu::kInitialStepFrames);
}

TEST(FrameTick, FrameKIsDrawnAtStartPlusRoundedMilliseconds) {
  struct Case {
    uint32_t start;
    double fps;
    int64_t k;
    uint32_t tick;
  };
  const Case cases[] = {{0, 60, 1, 17},  {0, 60, 3, 50},       {100, 60, 30, 600},
                        {0, 8, 1, 125},  {0, 2000, 1, 0},      {0, 400, 1, 2},   // halves to even
                        {4294967295u, 1000, 1, 0}, {4294967000u, 1, 1, 704}};    // the counter wraps
  for (const Case& c : cases) EXPECT_EQ(Drelmu::FrameTick(c.start, c.fps, c.k), c.tick) << c.start << " " << c.k;
}

}  // namespace
