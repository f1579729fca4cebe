// The frames' pace: the refresh interval (60 Hz when unknown), frames back to
// back when unpaced, the swap control trusted while it waits and replaced by
// the timer when it does not, due times that keep the pace through a late
// frame and start anew after a stall.
#include <gtest/gtest.h>

#include <cstdint>

#include "forms/frame_pacer.h"

namespace {

using Forms::TFramePacer;

// Runs a loop as the saver's idle handler does for a second of the clock:
// wait what is left, draw, and the swap takes swapCost microseconds.
int FramesInOneSecond(TFramePacer& pacer, int64_t swapCost) {
  int frames = 0;
  for (int64_t now = 0; now < 1000000;) {
    now += pacer.Remaining(now);
    pacer.Drawn(now);
    ++frames;
    now += swapCost;
  }
  return frames;
}

struct PaceCase {
  const char* name;
  double refreshHz;
  bool swapControl, unpaced;
  int64_t swapCost;  // how long a swap takes
  int framesMin, framesMax;
};

class FramePacerTest : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, DrawsAtTheRefreshRate) {
  const PaceCase& c = GetParam();
  TFramePacer pacer;
  pacer.Start(c.refreshHz, c.swapControl, c.unpaced, 0);
  int frames = FramesInOneSecond(pacer, c.swapCost);
  EXPECT_GE(frames, c.framesMin);
  EXPECT_LE(frames, c.framesMax);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerTest,
    testing::Values(
        PaceCase{"TimerAt60", 60, false, false, 2000, 60, 61},
        PaceCase{"TimerAt144", 144, false, false, 1000, 144, 145},
        PaceCase{"UnknownRateIs60", 0, false, false, 2000, 60, 61},
        PaceCase{"NegativeRateIs60", -5, false, false, 2000, 60, 61},
        // A swap that waits for the blank keeps the pace itself.
        PaceCase{"SwapThatWaits", 75, true, false, 13333, 75, 76},
        // A virtual frame buffer's swap returns at once: the timer takes over
        // after the trial frames.
        PaceCase{"SwapThatDoesNotWait", 60, true, false, 2000, 60, 60 + TFramePacer::kSwapTrialFrames},
        // On a busy machine it returns only a little early: 77 frames a
        // second unpaced are still held to the refresh.
        PaceCase{"SwapThatDoesNotWaitOnABusyMachine", 60, true, false, 13000, 60, 60 + TFramePacer::kSwapTrialFrames},
        PaceCase{"UnpacedBackToBack", 60, false, true, 2000, 500, 500},
        PaceCase{"UnpacedIgnoresTheSwapControl", 60, true, true, 2000, 500, 500}),
    [](const testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

TEST(FramePacer, TheSwapControlIsTrustedOnlyWhileItWaits) {
  TFramePacer waits, returns;
  waits.Start(60, true, false, 0);
  returns.Start(60, true, false, 0);
  for (int k = 0; k < 2 * TFramePacer::kSwapTrialFrames; ++k) {
    waits.Drawn(k * 16667);
    returns.Drawn(k * 500);
  }
  EXPECT_FALSE(waits.TimerPaces());
  EXPECT_EQ(waits.Remaining(20 * 16667), 0);
  EXPECT_TRUE(returns.TimerPaces());
  EXPECT_GT(returns.Remaining(20 * 500), 0);
}

TEST(FramePacer, SlowFirstFramesDoNotHideASwapThatDoesNotWait) {
  TFramePacer pacer;
  pacer.Start(60, true, false, 0);
  int64_t now = 0;
  // The first frames take 50 ms each, as a driver compiling its shaders.
  for (int k = 0; k < TFramePacer::kSwapTrialFrames; ++k) pacer.Drawn(now += 50000);
  EXPECT_FALSE(pacer.TimerPaces());
  for (int k = 0; k < TFramePacer::kSwapTrialFrames; ++k) pacer.Drawn(now += 1000);
  EXPECT_TRUE(pacer.TimerPaces());
}

TEST(FramePacer, ALateFrameKeepsThePaceAndAStallStartsItAnew) {
  TFramePacer pacer;
  pacer.Start(50, false, false, 0);
  EXPECT_EQ(pacer.Interval(), 20000);
  EXPECT_EQ(pacer.Remaining(0), 0);  // the first frame at once
  pacer.Drawn(0);
  EXPECT_EQ(pacer.Remaining(5000), 15000);
  pacer.Drawn(25000);  // 5 ms late: the next is still due at 40 ms
  EXPECT_EQ(pacer.Remaining(25000), 15000);
  pacer.Drawn(500000);  // after a stall, one interval from now, no catching up
  EXPECT_EQ(pacer.Remaining(500000), 20000);
}

}  // namespace
