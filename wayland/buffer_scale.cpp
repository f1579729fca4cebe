// Sizes in 64-bit arithmetic and clamped, so that no scale a compositor
// names can overflow a side or ask EGL for a buffer it cannot have.
#include "wayland/buffer_scale.h"

#include <algorithm>
#include <cstdint>

namespace Wayland {

namespace {

int Side(int side, int64_t scale120) {
  int64_t pixels = (std::max<int64_t>(side, 1) * scale120 + kScaleDenominator / 2) / kScaleDenominator;
  return static_cast<int>(std::clamp<int64_t>(pixels, 1, kLargestBufferSide));
}

}  // namespace

TBufferPlan PlanBuffer(int width, int height, const TSurfaceScale& scale) {
  int outputScale = std::clamp(scale.PreferredBufferScale > 0 ? scale.PreferredBufferScale : scale.OutputScale, 1,
                               kLargestScale);
  TBufferPlan plan;
  if (scale.Fractional) {
    int64_t scale120 = scale.Preferred120 > 0 ? std::min(scale.Preferred120, kLargestScale * kScaleDenominator)
                                              : outputScale * kScaleDenominator;
    plan.Width = Side(width, scale120);
    plan.Height = Side(height, scale120);
    plan.Viewport = true;
    return plan;
  }
  // Whole multiples of the buffer scale, as the compositor requires, also
  // where a side is clamped.
  int largest = kLargestBufferSide / outputScale;
  bool clamped = width > largest || height > largest;
  if (clamped && scale.Viewporter) {
    // The largest buffer the sides allow, which the viewport stretches
    // over the whole surface.
    plan.Width = Side(width, int64_t{outputScale} * kScaleDenominator);
    plan.Height = Side(height, int64_t{outputScale} * kScaleDenominator);
    plan.Viewport = true;
    return plan;
  }
  plan.BufferScale = outputScale;
  plan.Width = std::clamp(width, 1, largest) * outputScale;
  plan.Height = std::clamp(height, 1, largest) * outputScale;
  if (clamped) {
    plan.FitWidth = plan.Width / outputScale;
    plan.FitHeight = plan.Height / outputScale;
  }
  return plan;
}

}  // namespace Wayland
