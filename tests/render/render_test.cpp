// The saver's drawing on a real OpenGL implementation (Mesa's software
// rasteriser), read back pixel by pixel. Colours are compared within 3 levels
// of 255 unless a case says otherwise: rasterisers may round differently.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

#include "glwindow/offscreen.h"
#include "saver/frame.h"
#include "saver/scene.h"
#include "saver/scene_gl.h"
#include "tools/io/library_file.h"
#include "tools/render/scene_run.h"

namespace {

constexpr int kTolerance = 3;
using Rgb3 = std::array<int, 3>;

// A pixel, counted from the top left; outside the picture, -1s that match
// nothing.
Rgb3 At(const CgWindow::TOffscreenContext& c, int x, int y) {
  if (x < 0 || y < 0 || x >= c.Width() || y >= c.Height()) return {-1, -1, -1};
  const uint8_t* p = c.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb3 actual, Rgb3 expected, int tolerance = kTolerance) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(actual[k] - expected[k]) > tolerance)
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << ") is not within " << tolerance << " of (" << expected[0] << ", "
                                           << expected[1] << ", " << expected[2] << ")";
  return ::testing::AssertionSuccess();
}

// Where the current matrices put a scene point, in pixels from the top left.
std::array<double, 2> Project(double x, double y, double z, int height) {
  GLdouble model[16], proj[16], wx, wy, wz;
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  gluProject(x, y, z, model, proj, view, &wx, &wy, &wz);
  return {wx, height - wy};
}

class OffscreenTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    ASSERT_TRUE(context_.Create(width, height));
    Drelmu::SetupSceneGL(width, height);
  }
  CgWindow::TOffscreenContext context_;
};

TEST_F(OffscreenTest, StarHasSixTipsColouredAtTheCentreAndTransparentAtTheTips) {
  constexpr int kSize = 129;  // odd: the middle of a pixel on the centre
  Open(kSize, kSize);
  // Close to the eye, seen along a diagonal, where the six tips stand 60
  // degrees apart round the centre.
  glTranslatef(0, 0, -20);
  glRotatef(35.26f, 1, 0, 0);
  glRotatef(45, 0, 1, 0);
  Drelmu::DrawGlowPoint(0, 0, 0, 200, 100, 50, 1);  // full opacity
  glFinish();

  auto centre = Project(0, 0, 0, kSize);
  // 200/256 of full red, and so on, at full opacity over black.
  EXPECT_TRUE(Near(At(context_, int(centre[0]), int(centre[1])), {199, 100, 50}));
  const int tips[6][3] = {{6, 0, 0}, {-6, 0, 0}, {0, 6, 0}, {0, -6, 0}, {0, 0, 6}, {0, 0, -6}};
  for (const auto& tip : tips) {
    SCOPED_TRACE("tip (" + std::to_string(tip[0]) + ", " + std::to_string(tip[1]) + ", " + std::to_string(tip[2]) + ")");
    // Red along the arm: bright near the centre, fading, gone at the tip and
    // beyond it.
    auto red_at = [&](double f) {
      auto p = Project(tip[0] * f, tip[1] * f, tip[2] * f, kSize);
      return At(context_, int(std::lround(p[0] - 0.5)), int(std::lround(p[1] - 0.5)))[0];
    };
    EXPECT_GT(red_at(0.25), 100);
    EXPECT_GT(red_at(0.25), red_at(0.6));
    EXPECT_GT(red_at(0.6), 20);
    EXPECT_LT(red_at(0.97), 30);
    EXPECT_EQ(red_at(1.3), 0);
  }
}

TEST_F(OffscreenTest, VeilIsOpaqueAtTenFpsOrLessAndLeavesAFadingTrailAbove) {
  constexpr int kSize = 64;
  struct Case {
    float fps;
    double keep;  // share of the colour each frame keeps
  };
  const Case cases[] = {{1, 0}, {5, 0}, {10, 0}, {20, 0.5}, {40, 0.75}, {100, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("fps " + std::to_string(c.fps));
    Open(kSize, kSize);
    // A bright patch, then frames without points: only the veil (and the
    // figure, far away in the corner) is drawn over it.
    Drelmu::TScene scene;  // no shapes, Fade 1
    scene.LastShape = -1;
    glTranslatef(0, 0, -20);
    for (int k = 0; k < 4; ++k) Drelmu::DrawGlowPoint(0, 0, 0, 255, 255, 255, scene.Fade);
    glLoadIdentity();
    glFinish();
    double level = At(context_, kSize / 2, kSize / 2)[1];
    ASSERT_GT(level, 240);
    for (int frame = 1; frame <= 5; ++frame) {
      scene.DrawFrame(c.fps);
      glFinish();
      level *= c.keep;
      // Each blend rounds once, so the error grows by up to a level a frame.
      EXPECT_NEAR(At(context_, kSize / 2, kSize / 2)[1], level, frame + 1) << "frame " << frame;
    }
  }
}

// The saver's scene on the simulated clock, with a library of two shapes
// written for the case.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("drelm-render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".dat"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void Start(const std::vector<Drelmu::TShape>& shapes, int width, int height, double fps) {
    run_ = std::make_unique<RenderTool::SceneRun>();
    std::string why;
    ASSERT_TRUE(ToolIo::WriteLibrary(path_, shapes, why)) << why;
    RenderTool::RunSettings s;
    s.Width = width;
    s.Height = height;
    s.Fps = fps;
    s.Seed = 1;
    s.ShapesPath = path_;
    ASSERT_EQ(run_->Start(s), RenderTool::StartResult::Started);
  }
  // Every point at p in colour c.
  static Drelmu::TShape Uniform(int32_t x, int32_t y, int32_t z, Rgb3 c) {
    Drelmu::TShape s{};
    for (auto& p : s.Points) p = {x, y, z, uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 0};
    return s;
  }
  // The figure's digits, read from the middle of each bar: ones first. The
  // lit bars of a digit cell centred at x, y (pixels) of height h.
  int Digit(double cx, double cy, double h) const {
    const double bars[7][2] = {{0, 0.4}, {0.2, 0.2}, {0.2, -0.2}, {0, -0.4}, {-0.2, -0.2}, {-0.2, 0.2}, {0, 0}};
    const uint8_t patterns[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    int lit = 0;
    for (int b = 0; b < 7; ++b) {
      const auto& c = run_->Context();
      Rgb3 p = At(c, int(cx + bars[b][0] * h), int(cy - bars[b][1] * h));
      if (p[0] > 128 && p[1] < 40 && p[2] < 40) lit |= 1 << b;
      else if (p[0] > 40) return -2;  // neither lit nor dark
    }
    for (int d = 0; d < 10; ++d)
      if (patterns[d] == lit) return d;
    return -1;
  }
  std::vector<int> Figure() const {
    const auto& c = run_->Context();
    std::vector<int> digits;
    // Digit centres in device coordinates; a cell is 0.05 units high.
    for (double x : {-0.965, -0.935, -0.905})
      digits.push_back(Digit((x + 1) / 2 * c.Width(), (1 - 0.95) / 2 * c.Height(), 0.05 / 2 * c.Height()));
    return digits;
  }
  std::string path_;
  std::unique_ptr<RenderTool::SceneRun> run_;
};

TEST_F(SceneTest, FigureReads001BeforeTheFirstMeasurementAnd060After) {
  // Large enough that a bar (0.005 of the view) is several pixels thick.
  Start({Uniform(0, 0, 0, {0, 0, 255}), Uniform(0, 0, 0, {0, 255, 0})}, 1600, 1600, 60);
  run_->DrawNext();
  EXPECT_EQ(Figure(), (std::vector<int>{0, 0, 1}));
  // At frame 31 (517 ms) the first window of more than 500 ms closes; by
  // frame 60 the veil has wiped the old figure away.
  while (run_->FramesDrawn() < 60) run_->DrawNext();
  ASSERT_NEAR(run_->Meter().FFps, 60, 0.5);
  EXPECT_EQ(Figure(), (std::vector<int>{0, 6, 0}));
}

TEST_F(SceneTest, OfTwoPointsAtOnePlaceTheHigherIndexIsOnTop) {
  const Rgb3 colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (Rgb3 below : colours)
    for (Rgb3 above : colours) {
      if (below == above) continue;
      // Every point at one place close to the eye, the first 358 grey; the
      // first frame is opaque (1 fps until measured), so the last point drawn
      // shows alone. An odd size puts the middle of a pixel on the centre.
      Drelmu::TShape s = Uniform(0, 0, 290, {128, 128, 128});
      s.Points[358].R = uint8_t(below[0]), s.Points[358].G = uint8_t(below[1]), s.Points[358].B = uint8_t(below[2]);
      s.Points[359].R = uint8_t(above[0]), s.Points[359].G = uint8_t(above[1]), s.Points[359].B = uint8_t(above[2]);
      Start({s, s}, 65, 65, 60);
      run_->DrawNext();
      Rgb3 expected = {above[0] * 255 / 256, above[1] * 255 / 256, above[2] * 255 / 256};
      EXPECT_TRUE(Near(At(run_->Context(), 32, 32), expected));
    }
}

}  // namespace
