// The pointer is measured from where it first entered, not from its last
// place, so slow drifts add up, as in the saver form's filter.
#include "wayland/surface_input.h"

#include <cmath>

#include "saver/pointer_slack.h"

namespace Wayland {

bool TSurfaceEndRule::Ends(TSurfaceInput input, int surface, double x, double y) {
  switch (input) {
    case TSurfaceInput::KeyPress:
    case TSurfaceInput::ButtonPress:
    case TSurfaceInput::Scroll:
      return true;
    case TSurfaceInput::KeyRelease:
    case TSurfaceInput::ButtonRelease:
      return false;
    case TSurfaceInput::PointerEnter:
    case TSurfaceInput::PointerMotion:
      if (!entered_) {
        entered_ = true;
        surface_ = surface;
        x_ = x;
        y_ = y;
        return false;
      }
      if (surface != surface_) return true;
      return std::fabs(x - x_) > Drelmu::kPointerSlack || std::fabs(y - y_) > Drelmu::kPointerSlack;
  }
  return false;
}

}  // namespace Wayland
