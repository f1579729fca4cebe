// When the next frame of an animation is due. A frame drawn faster than the
// display refreshes is never seen, costs a core and, for a scene whose trails
// fade by a fixed fraction a frame, makes the fraction too small to move an
// 8-bit channel. The driver's swap control keeps the frames to the refresh
// where it waits for the vertical blank; a swap that does not wait (a virtual
// frame buffer has no vertical blank) shows as frames coming much faster than
// the refresh, and from then on a timer keeps them to it. Pure logic on a
// microsecond clock the caller reads, so any clock can drive it.
#pragma once
#include <cstdint>

namespace Forms {

class TFramePacer {
 public:
  // Frames for a display refreshing refreshHz times a second (60 when not
  // known, that is 0 or less). swapControl: the driver was asked to wait for
  // the refresh in every swap. unpaced: frames back to back, for benchmarks.
  void Start(double refreshHz, bool swapControl, bool unpaced, int64_t now);
  // Microseconds until the next frame is due; 0 when it is due now.
  int64_t Remaining(int64_t now) const;
  // A frame is being drawn at now.
  void Drawn(int64_t now);

  // The timer keeps the pace (no swap control, or a swap that does not wait).
  bool TimerPaces() const { return timer_; }
  int64_t Interval() const { return interval_; }

  static constexpr double kDefaultRefreshHz = 60;
  // Frames the swap control is given, again and again, to show that it waits.
  static constexpr int kSwapTrialFrames = 10;

 private:
  bool unpaced_ = true;
  bool timer_ = false;
  int64_t interval_ = 0;
  int64_t due_ = 0;
  int trialFrames_ = 0;
  int64_t trialStart_ = 0;
};

}  // namespace Forms
