// The saver surface's buffer at each kind of scale: the output's integer
// scale as a buffer scale, a fractional one through the viewport with halves
// rounded away from zero, the integer scale standing in until the
// fractional one is named, the surface's preferred integer scale over the
// output's, scales no output has clamped, and surfaces larger than the
// largest buffer covered by a viewport or asking for less.
#include <gtest/gtest.h>

#include "wayland/buffer_scale.h"

using Wayland::PlanBuffer;
using Wayland::TBufferPlan;
using Wayland::TSurfaceScale;

namespace {

TEST(BufferScale, TheBufferHasTheOutputsPhysicalPixels) {
  struct TCase {
    int width, height;
    TSurfaceScale scale;
    TBufferPlan plan;
  };
  const TCase cases[] = {
      {640, 480, {false, 0, 1}, {640, 480, 1, false}},
      {640, 480, {false, 0, 2}, {1280, 960, 2, false}},
      {640, 480, {false, 0, 3}, {1920, 1440, 3, false}},
      {640, 480, {false, 0, 0}, {640, 480, 1, false}},    // no scale said: 1
      {640, 480, {true, 180, 2}, {960, 720, 1, true}},    // 1.5 through the viewport
      {100, 50, {true, 180, 1}, {150, 75, 1, true}},
      {101, 51, {true, 180, 1}, {152, 77, 1, true}},      // 151.5 and 76.5: halves away from zero
      {1707, 960, {true, 150, 1}, {2134, 1200, 1, true}}, // 1.25: 2133.75
      {640, 480, {true, 0, 2}, {1280, 960, 1, true}},     // the output's scale until the preferred one comes
      {640, 480, {true, 120, 2}, {640, 480, 1, true}},    // the preferred scale wins
      {0, 0, {false, 0, 2}, {2, 2, 2, false}},            // never an empty buffer
      {640, 480, {false, 0, 1000}, {10240, 7680, 16, false}},
      {5000, 480, {false, 0, 16}, {16384, 7680, 16, false, 1024, 480}},
      {640, 480, {true, 1 << 30, 1}, {10240, 7680, 1, true}},
      {20000, 480, {true, 240, 1}, {16384, 960, 1, true}},
      // Wider than the largest buffer at an integer scale: stretched by the
      // viewport where there is one, else the surface asks for less.
      {20000, 480, {false, 0, 1, true}, {16384, 480, 1, true}},
      {20000, 480, {false, 0, 2, true}, {16384, 960, 1, true}},
      {480, 9000, {false, 0, 2, true}, {960, 16384, 1, true}},
      {640, 480, {false, 0, 2, true}, {1280, 960, 2, false}},  // fits: the buffer scale, as without
      {20000, 480, {false, 0, 1}, {16384, 480, 1, false, 16384, 480}},
      {20000, 480, {false, 0, 3}, {16383, 1440, 3, false, 5461, 480}},
      // The surface's preferred integer scale, where the compositor says one,
      // over the output's: for the buffer scale, and standing in until the
      // fractional scale comes.
      {320, 240, {false, 0, 1, false, 2}, {640, 480, 2, false}},
      {640, 480, {false, 0, 3, false, 1}, {640, 480, 1, false}},
      {640, 480, {false, 0, 2, false, 0}, {1280, 960, 2, false}},  // none said yet: the output's
      {640, 480, {true, 0, 1, true, 2}, {1280, 960, 1, true}},
      {640, 480, {true, 150, 1, true, 2}, {800, 600, 1, true}},   // the fractional scale wins
      {640, 480, {false, 0, 1, false, 99}, {10240, 7680, 16, false}},
  };
  for (const TCase& c : cases) {
    TBufferPlan plan = PlanBuffer(c.width, c.height, c.scale);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " fractional " << c.scale.Fractional << " "
                                    << c.scale.Preferred120 << "/120 output " << c.scale.OutputScale
                                    << " preferred " << c.scale.PreferredBufferScale);
    EXPECT_EQ(plan.Width, c.plan.Width);
    EXPECT_EQ(plan.Height, c.plan.Height);
    EXPECT_EQ(plan.BufferScale, c.plan.BufferScale);
    EXPECT_EQ(plan.Viewport, c.plan.Viewport);
    EXPECT_EQ(plan.FitWidth, c.plan.FitWidth);
    EXPECT_EQ(plan.FitHeight, c.plan.FitHeight);
  }
}

}  // namespace
