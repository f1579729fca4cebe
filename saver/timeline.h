// The transition timeline's pure parts; its state and steps are the scene's
// (saver/scene.h, defined in timeline.cpp). Steps alternate between a hold on
// one shape and a transition to the next; each step's length in frames is
// re-derived from the time the last one took, so a step lasts about two
// seconds at any frame rate.
#pragma once
#include <cstdint>

namespace Drelmu {

constexpr int32_t kInitialStepFrames = 16;

// The view angle between keys k1 and k2 at position t (0 <= t < 1) of a step.
float KeyCurve(float k0, float k1, float k2, float k3, float t);

}  // namespace Drelmu
