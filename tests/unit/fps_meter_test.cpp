// The meter's window: a rate only after strictly more than 500 ms, the rate
// rounded once to single, and the tick crossing the top of the signed 32-bit
// range restarting the window without losing the frames counted, where a
// plain comparison would leave the figure stuck until the counter came round.
#include "saver/fps_meter.h"

#include <gtest/gtest.h>

namespace {

using Drelmu::TFpsMeter;

TEST(FpsMeter, MeasuresOverWindowsOfMoreThanHalfASecond) {
  TFpsMeter meter;
  meter.Start(1000);
  EXPECT_EQ(meter.FFps, 1.0f);
  for (int i = 1; i < 30; ++i) EXPECT_FALSE(meter.Measure(1000 + i * 10));
  EXPECT_TRUE(meter.Measure(1600));  // 30 frames in 600 ms
  EXPECT_EQ(meter.FFps, 50.0f);
  EXPECT_EQ(meter.FFpsFrames, 0);
  EXPECT_EQ(meter.FFpsTick, 1600);
  EXPECT_FALSE(meter.Measure(2100));  // exactly 500 ms is not enough
  EXPECT_TRUE(meter.Measure(2101));
  EXPECT_FLOAT_EQ(meter.FFps, 2000.0f / 501.0f);
}

TEST(FpsMeter, RestartsTheWindowWhenTheTickFallsBelowIt) {
  TFpsMeter meter;
  meter.Start(INT32_MAX - 100);
  EXPECT_FALSE(meter.Measure(INT32_MAX - 50));
  EXPECT_FALSE(meter.Measure(INT32_MAX));  // the window's end lies beyond the signed range
  EXPECT_FALSE(meter.Measure(INT32_MIN + 10));
  EXPECT_EQ(meter.FFpsTick, INT32_MIN + 10);
  EXPECT_EQ(meter.FFpsFrames, 3);  // frames counted so far still count
  EXPECT_TRUE(meter.Measure(INT32_MIN + 1010));
  EXPECT_EQ(meter.FFps, 4.0f);
}

}  // namespace
