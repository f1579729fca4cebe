// Where the saver's full-screen windows go when the desktop spans several
// monitors: one window on each, each drawing a scene of its own, the primary
// monitor's first. That is the monitor whose top-left corner is the
// desktop's origin, so the first window's client coordinates are screen
// coordinates (the saver's input filter relies on that) and the cursor,
// which starts on the primary monitor, is over it.
#pragma once
#include <vector>

namespace Forms {

// Screen pixels, right and bottom exclusive, as a Win32 RECT.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TMonitor {
  TRect Bounds;
  bool Primary = false;
};

// The primary monitor's rectangle; without a monitor marked primary, the one
// that holds the origin, then the first; with no monitor at all, fallback.
TRect FullScreenRect(const std::vector<TMonitor>& monitors, const TRect& fallback);

// One rectangle for each saver window: FullScreenRect first, then every
// other monitor in the system's order. A monitor that shows the same
// rectangle as one before it (a mirror) and one without an area get none.
std::vector<TRect> SaverRects(const std::vector<TMonitor>& monitors, const TRect& fallback);

}  // namespace Forms
