// The saver's rectangle on desktops of several monitors: always the primary
// monitor, wherever the others stand and whatever the virtual desktop's
// centre falls on.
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

}  // namespace
