// The saver's rectangle from the monitor list (see monitors.h).
#include "forms/monitors.h"

namespace Forms {

TRect FullScreenRect(const std::vector<TMonitor>& monitors, const TRect& fallback) {
  for (const TMonitor& m : monitors)
    if (m.Primary) return m.Bounds;
  // A system that names no primary monitor still has one at the origin.
  for (const TMonitor& m : monitors)
    if (m.Bounds.Left <= 0 && m.Bounds.Top <= 0 && m.Bounds.Right > 0 && m.Bounds.Bottom > 0) return m.Bounds;
  return monitors.empty() ? fallback : monitors.front().Bounds;
}

}  // namespace Forms
