// How far the pointer may stray before the saver ends: more than this many
// pixels from where it stood, in either direction, in the coordinates the
// pointer reports. Both end rules hold it, the saver form's input filter
// (app/input_filter.h) and the Wayland saver's (wayland/surface_input.h), so
// a table knocked by the user or a mouse's jitter ends neither.
#pragma once
#include <cstdint>

namespace Drelmu {

constexpr int32_t kPointerSlack = 5;

}  // namespace Drelmu
