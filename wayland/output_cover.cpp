// The records follow the compositor's outputs one to one; a record's surface
// number is 0 while the output has none. A surface is made only for an
// output that has described itself, since its size and place are known from
// then on.
#include "wayland/output_cover.h"

#include <algorithm>

namespace Wayland {

TOutputCover::TRecord* TOutputCover::Find(uint32_t output) {
  auto it = std::find_if(records_.begin(), records_.end(), [output](const TRecord& r) { return r.output == output; });
  return it == records_.end() ? nullptr : &*it;
}

void TOutputCover::Make(TRecord& record) {
  if (record.surface || !record.described || !showing_) return;
  record.surface = nextSurface_++;
  if (surfaces_) surfaces_->MakeSurface(record.output, record.surface);
}

void TOutputCover::Destroy(TRecord& record) {
  if (!record.surface) return;
  int surface = record.surface;
  record.surface = 0;
  if (surfaces_) surfaces_->DestroySurface(record.output, surface);
}

void TOutputCover::Announced(uint32_t output) {
  if (!Find(output)) records_.push_back(TRecord{output});
}

void TOutputCover::Described(uint32_t output) {
  TRecord* record = Find(output);
  if (!record) return;
  record->described = true;
  Make(*record);
}

void TOutputCover::Removed(uint32_t output) {
  TRecord* record = Find(output);
  if (!record) return;
  Destroy(*record);
  records_.erase(records_.begin() + (record - records_.data()));
}

void TOutputCover::Closed(uint32_t output) {
  if (TRecord* record = Find(output)) Destroy(*record);
}

void TOutputCover::Configured(uint32_t output) {
  TRecord* record = Find(output);
  if (record && record->surface) configured_ = true;
}

void TOutputCover::Show() {
  showing_ = true;
  for (TRecord& record : records_) Make(record);
}

void TOutputCover::Hide() {
  showing_ = false;
  for (TRecord& record : records_) Destroy(record);
}

int TOutputCover::SurfaceCount() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const TRecord& r) { return r.surface; }));
}

}  // namespace Wayland
