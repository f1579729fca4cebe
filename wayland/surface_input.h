// Which input ends the saver where it draws on surfaces a compositor shows
// (the Wayland saver): a key press, but not a release (the compositor names
// the keys already held when the saver appears, and their release follows),
// a button press, scrolling, and the pointer more than the saver's slack
// (saver/pointer_slack.h) from where it first entered a saver surface. The
// pointer entering another surface than the one it entered first counts as
// moving: the surfaces are on different outputs, whose coordinates do not
// compare.
// Platform-neutral so that the rule is unit-tested in every tree.
#pragma once

namespace Wayland {

enum class TSurfaceInput { KeyPress, KeyRelease, ButtonPress, ButtonRelease, Scroll, PointerEnter, PointerMotion };

class TSurfaceEndRule {
 public:
  // True when the event ends the saver. surface names the saver surface the
  // pointer is on (enter and motion); x and y are its place on it.
  bool Ends(TSurfaceInput input, int surface = 0, double x = 0, double y = 0);

 private:
  bool entered_ = false;
  int surface_ = 0;
  double x_ = 0, y_ = 0;
};

}  // namespace Wayland
