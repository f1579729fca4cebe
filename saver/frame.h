// The drawing of one frame, in the order it is drawn: a translucent black
// veil instead of a clear, the red frame-rate figure in the upper left
// corner, and the 360 points of the cloud, each between its source and
// target place, drawn as glowing stars. Nothing here clears the colour
// buffer, so moving points leave trails. TScene::DrawFrame (scene.h) puts
// these together with one advance of the timeline.
#pragma once
#include <cstdint>
#include <vector>

#include "saver/library_format.h"
#include "saver/timeline.h"

namespace Drelmu {

// This frame's opacity for a measured rate of fps: 10 / fps, at most 1.
float FadeFor(float fps);

// The veil over the whole viewport and, when figure is true, the figure of
// the rounded rate, on the projection matrix at the identity (pushed and
// popped again).
void DrawOverlay(float fps, float fade, bool figure = true);

// The cloud on the modelview matrix: 300 units away, turned by the
// timeline's Pitch and Yaw, every point between the timeline's source and
// target shape; the modelview is left at the identity. Shapes the library
// does not hold are not drawn.
void DrawCloud(const std::vector<TShape>& shapes, const TTimeline& timeline, float fade);

// One point as a soft star with six tips 6 units from its centre: three
// diamonds in the planes XY, XZ and YZ, fading from the colour at opacity
// fade in the centre to transparent at the tips.
void DrawGlowPoint(int32_t x, int32_t y, int32_t z, uint8_t r, uint8_t g, uint8_t b, float fade);

// s + ((g - s) * step) div steps in wrapping 32-bit arithmetic.
int32_t Interpolate(int32_t s, int32_t g, int32_t step, int32_t steps);

}  // namespace Drelmu
