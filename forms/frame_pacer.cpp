// The pace of the frames (see frame_pacer.h): the timer's due times step by
// the refresh interval, so a frame drawn a little late does not slow the
// pace, and start anew from the clock after a stall, so a long one is not
// made up by frames back to back.
#include "forms/frame_pacer.h"

#include <cmath>

namespace Forms {

void TFramePacer::Start(double refreshHz, bool swapControl, bool unpaced, int64_t now) {
  unpaced_ = unpaced;
  double hz = refreshHz > 0 && std::isfinite(refreshHz) ? refreshHz : kDefaultRefreshHz;
  interval_ = static_cast<int64_t>(std::llround(1e6 / hz));
  timer_ = !swapControl;
  due_ = now;
  trialFrames_ = 0;
  trialStart_ = now;
}

int64_t TFramePacer::Remaining(int64_t now) const {
  if (unpaced_ || !timer_) return 0;
  return now < due_ ? due_ - now : 0;
}

void TFramePacer::Drawn(int64_t now) {
  if (unpaced_) return;
  if (!timer_) {
    // A swap that waits for the refresh lets every kSwapTrialFrames frames
    // take as many intervals; one that does not lets them through faster,
    // on a slow or busy machine only a little faster, so the frames are
    // held to the timer as soon as they come more than a tenth early.
    // Checked all along: the first frames are slow for reasons of their own
    // (the driver compiling, the window being mapped).
    if (++trialFrames_ < kSwapTrialFrames) return;
    if (now - trialStart_ < interval_ * (kSwapTrialFrames - 1)) {
      timer_ = true;
      due_ = now + interval_;
    }
    trialFrames_ = 0;
    trialStart_ = now;
    return;
  }
  due_ += interval_;
  if (due_ <= now) due_ = now + interval_;
}

}  // namespace Forms
