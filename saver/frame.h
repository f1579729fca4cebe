// The drawing of one frame: a translucent black veil instead of a clear, the
// red frame-rate figure in the upper left corner, and the 360 points of the
// cloud, each between its source and target place, drawn as glowing stars.
// Nothing here clears the colour buffer, so moving points leave trails.
#pragma once
#include <cstdint>

namespace Drelmu {

// This frame's opacity: 10 / FFps, at most 1. The veil's opacity, the
// opacity of each star's centre and half the figure's.
extern float Fade;

// Everything of one frame between the frame-rate meter and the presentation:
// Fade, one advance of the timeline, veil, figure, scene transform and points.
// Expects the modelview current and at the identity, and leaves it so.
// Allocates nothing. With no shape it draws the veil and the figure only.
void DrawFrame(float fps);

// One point as a soft star with six tips 6 units from its centre: three
// diamonds in the planes XY, XZ and YZ, fading from the colour at opacity
// Fade in the centre to transparent at the tips.
void DrawGlowPoint(int32_t x, int32_t y, int32_t z, uint8_t r, uint8_t g, uint8_t b);

// s + ((g - s) * step) div steps in wrapping 32-bit arithmetic.
int32_t Interpolate(int32_t s, int32_t g, int32_t step, int32_t steps);

}  // namespace Drelmu
