// The drawing of one frame (TScene::DrawFrame and DrawGlowPoint, defined in
// frame.cpp): a translucent black veil instead of a clear, the red
// frame-rate figure in the upper left corner, and the 360 points of the
// cloud, each between its source and target place, drawn as glowing stars.
// Nothing here clears the colour buffer, so moving points leave trails.
#pragma once
#include <cstdint>

namespace Drelmu {

// s + ((g - s) * step) div steps in wrapping 32-bit arithmetic.
int32_t Interpolate(int32_t s, int32_t g, int32_t step, int32_t steps);

}  // namespace Drelmu
