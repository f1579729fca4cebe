// The saver's rectangles on desktops of several monitors: the primary
// monitor first, wherever the others stand and whatever the virtual
// desktop's centre falls on, then one for every other monitor.
#include <gtest/gtest.h>

#include <vector>

#include "forms/monitors.h"

namespace {

using Forms::TMonitor;
using Forms::TRect;

struct MonitorCase {
  const char* name;
  std::vector<TMonitor> monitors;
  TRect expected;
};

class FullScreenRectTest : public testing::TestWithParam<MonitorCase> {};

TEST_P(FullScreenRectTest, CoversThePrimaryMonitor) {
  const TRect fallback{0, 0, 640, 480};
  EXPECT_EQ(Forms::FullScreenRect(GetParam().monitors, fallback), GetParam().expected);
}

const TRect kPrimary{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    Layouts, FullScreenRectTest,
    testing::Values(
        MonitorCase{"Single", {{kPrimary, true}}, kPrimary},
        MonitorCase{"PrimaryLeft", {{kPrimary, true}, {{1024, 0, 2048, 768}, false}}, kPrimary},
        // Listed second, and the other one starts further left.
        MonitorCase{"PrimaryRight", {{{-1280, 0, 0, 1024}, false}, {kPrimary, true}}, kPrimary},
        MonitorCase{"PrimaryBelowAnother", {{{0, -1080, 1920, 0}, false}, {kPrimary, true}}, kPrimary},
        MonitorCase{"PrimaryOfAnotherSize", {{{1024, -200, 3584, 1240}, false}, {kPrimary, true}}, kPrimary},
        // The virtual desktop runs from 0 to 3584: a window centred on it
        // would stand on the second monitor.
        MonitorCase{"DesktopCentreOnTheSecond", {{kPrimary, true}, {{1024, 0, 3584, 1440}, false}}, kPrimary},
        MonitorCase{"NoneMarkedTakesTheOrigin", {{{1024, 0, 2048, 768}, false}, {kPrimary, false}}, kPrimary},
        MonitorCase{"NoneMarkedNoneAtTheOrigin", {{{100, 100, 900, 700}, false}}, TRect{100, 100, 900, 700}},
        MonitorCase{"NoMonitorAtAll", {}, TRect{0, 0, 640, 480}}),
    [](const testing::TestParamInfo<MonitorCase>& info) { return info.param.name; });

struct SaverRectsCase {
  const char* name;
  std::vector<TMonitor> monitors;
  std::vector<TRect> expected;
};

class SaverRectsTest : public testing::TestWithParam<SaverRectsCase> {};

TEST_P(SaverRectsTest, OneWindowForEachMonitorThePrimaryFirst) {
  const TRect fallback{0, 0, 640, 480};
  EXPECT_EQ(Forms::SaverRects(GetParam().monitors, fallback), GetParam().expected);
}

const TRect kLeft{-1280, 0, 0, 1024}, kRight{1024, 0, 2048, 768}, kAbove{0, -1080, 1920, 0};

INSTANTIATE_TEST_SUITE_P(
    Layouts, SaverRectsTest,
    testing::Values(
        SaverRectsCase{"Single", {{kPrimary, true}}, {kPrimary}},
        SaverRectsCase{"SideBySide", {{kPrimary, true}, {kRight, false}}, {kPrimary, kRight}},
        SaverRectsCase{"PrimaryListedLast", {{kLeft, false}, {kRight, false}, {kPrimary, true}}, {kPrimary, kLeft, kRight}},
        SaverRectsCase{"AboveAndLeft", {{kAbove, false}, {kPrimary, true}, {kLeft, false}}, {kPrimary, kAbove, kLeft}},
        // A mirror shows the same picture: one window serves both.
        SaverRectsCase{"Mirrored", {{kPrimary, true}, {kPrimary, false}, {kRight, false}}, {kPrimary, kRight}},
        SaverRectsCase{"NoArea", {{kPrimary, true}, {{1024, 0, 1024, 768}, false}}, {kPrimary}},
        SaverRectsCase{"NoneMarked", {{kRight, false}, {kPrimary, false}}, {kPrimary, kRight}},
        SaverRectsCase{"NoMonitorAtAll", {}, {TRect{0, 0, 640, 480}}}),
    [](const testing::TestParamInfo<SaverRectsCase>& info) { return info.param.name; });

}  // namespace
