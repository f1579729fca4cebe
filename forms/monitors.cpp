// The saver's rectangles from the monitor list (see monitors.h).
#include "forms/monitors.h"

#include <algorithm>

namespace Forms {

TRect FullScreenRect(const std::vector<TMonitor>& monitors, const TRect& fallback) {
  for (const TMonitor& m : monitors)
    if (m.Primary) return m.Bounds;
  // A system that names no primary monitor still has one at the origin.
  for (const TMonitor& m : monitors)
    if (m.Bounds.Left <= 0 && m.Bounds.Top <= 0 && m.Bounds.Right > 0 && m.Bounds.Bottom > 0) return m.Bounds;
  return monitors.empty() ? fallback : monitors.front().Bounds;
}

std::vector<TRect> SaverRects(const std::vector<TMonitor>& monitors, const TRect& fallback) {
  std::vector<TRect> rects{FullScreenRect(monitors, fallback)};
  for (const TMonitor& m : monitors)
    if (m.Bounds.Width() > 0 && m.Bounds.Height() > 0 && std::find(rects.begin(), rects.end(), m.Bounds) == rects.end())
      rects.push_back(m.Bounds);
  return rects;
}

}  // namespace Forms
