// The scene's one start-up: what every host gets from it.
#include "saver/scene.h"

#include <gtest/gtest.h>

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

TEST_F(SceneStartTest, TakesTheLibraryAndStartsAnUnturnedHoldOnShapeZero) {
  struct Case {
    int shapes;
    int32_t last;
  };
  for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{3, 2}}) {
    Drelmu::TScene scene;
    // What a scene that ran before has left: a start puts it back.
    scene.SourceShape = scene.TargetShape = 1;
    scene.StepFrame = 9;
    scene.YawKeys[2] = scene.PitchKeys[3] = 200;
    scene.Yaw = scene.Pitch = 45;
    scene.StepFrames = 50;
    scene.Start(TestScene::MakeShapes(c.shapes), 64, 48, 0xFFFFFFF0u);
    EXPECT_EQ(scene.Shapes.size(), static_cast<size_t>(c.shapes));
    EXPECT_EQ(scene.LastShape, c.last) << c.shapes;
    EXPECT_EQ(scene.SourceShape, 0);
    EXPECT_EQ(scene.TargetShape, 0);
    EXPECT_EQ(scene.StepFrame, 0);
    EXPECT_EQ(scene.LastStepTick, 0xFFFFFFF0u);
    EXPECT_EQ(scene.Yaw, 0);
    EXPECT_EQ(scene.Pitch, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(scene.YawKeys[k] + scene.PitchKeys[k], 0) << k;
    EXPECT_EQ(scene.StepFrames, 50);  // the step length carries over
  }
  EXPECT_EQ(Drelmu::TScene{}.StepFrames, Drelmu::kInitialStepFrames);
}

}  // namespace
