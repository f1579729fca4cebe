// A surface is made only for an output that has described itself, since
// its size and place are known from then on; the count of surfaces follows
// every one made and destroyed, so that the end is known without a walk
// over the outputs.
#include "wayland/output_cover.h"

namespace Wayland {

void TOutputCover::Make(TCoveredOutput& output) {
  if (output.covered || !output.described || !showing_) return;
  output.covered = true;
  ++surfaceCount_;
  if (surfaces_) surfaces_->MakeSurface(output);
}

void TOutputCover::Destroy(TCoveredOutput& output) {
  if (!output.covered) return;
  output.covered = false;
  --surfaceCount_;
  if (surfaces_) surfaces_->DestroySurface(output);
}

void TOutputCover::Described(TCoveredOutput& output) {
  output.described = true;
  Make(output);
}

void TOutputCover::Configured(const TCoveredOutput& output) {
  if (output.covered) configured_ = true;
}

}  // namespace Wayland
