// The Wayland saver's end rule, as sequences of events: presses end it,
// releases (of keys held as it appeared) do not, the pointer's jitter within
// the slack does not, a move past it does, and so does entering another
// output's surface.
#include <gtest/gtest.h>

#include <vector>

#include "wayland/surface_input.h"

using Wayland::TSurfaceEndRule;
using Wayland::TSurfaceInput;

namespace {

struct TEvent {
  TSurfaceInput input;
  int surface = 0;
  double x = 0, y = 0;
};

TEST(SurfaceEndRule, EndsAtTheLastEventOnlyWhereItShould) {
  using I = TSurfaceInput;
  const std::pair<std::vector<TEvent>, bool> cases[] = {
      {{{I::KeyPress}}, true},
      {{{I::KeyRelease}}, false},
      {{{I::ButtonPress}}, true},
      {{{I::ButtonRelease}}, false},
      {{{I::Scroll}}, true},
      {{{I::PointerEnter, 1, 100, 100}}, false},
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerMotion, 1, 105, 95}}, false},   // 5 px: still resting
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerMotion, 1, 105.5, 100}}, true},
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerMotion, 1, 100, 94}}, true},
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerMotion, 1, 101, 100}, {I::PointerMotion, 1, 99, 100}}, false},
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerEnter, 2, 100, 100}}, true},  // another output's surface
      {{{I::PointerEnter, 1, 100, 100}, {I::PointerEnter, 1, 102, 100}}, false},  // back on the same one
      {{{I::PointerMotion, 1, 50, 50}, {I::PointerMotion, 1, 53, 53}}, false},   // motion first sets the origin
  };
  for (const auto& [events, ends] : cases) {
    TSurfaceEndRule rule;
    for (size_t i = 0; i + 1 < events.size(); ++i)
      ASSERT_FALSE(rule.Ends(events[i].input, events[i].surface, events[i].x, events[i].y)) << i;
    const TEvent& last = events.back();
    EXPECT_EQ(rule.Ends(last.input, last.surface, last.x, last.y), ends) << events.size() << " events";
  }
}

}  // namespace
