// The transition timeline: which two shapes the cloud lies between, how far
// along the step this frame is, and by which angles the view is turned.
// Steps alternate between a hold on one shape and a transition to the next;
// each step's length in frames is re-derived from the time the last one took,
// so a step lasts about two seconds at any frame rate.
#pragma once
#include <cstdint>

namespace Drelmu {

constexpr int32_t kInitialStepFrames = 16;

extern int32_t SourceShape;
extern int32_t TargetShape;
extern int32_t StepFrame;
extern int32_t StepFrames;
extern uint32_t LastStepTick;
// Keys 1 and 2 are the angles at the start and end of the current step;
// keys 0 and 3 bend the curve.
extern float YawKeys[4];
extern float PitchKeys[4];
extern float Yaw;
extern float Pitch;

// The state a new saver form sets: a hold on shape 0, unturned, with the step
// measured from tick. StepFrames is left as it stands (16 in a new process).
void ResetTimeline(uint32_t tick);

// Counts one frame; at the end of a step re-derives StepFrames, chooses the
// next shapes and the next key pair; then evaluates Yaw and Pitch.
void AdvanceTimeline();

// Re-derives StepFrames from the duration of the step just ended.
void AdaptStepFrames();

// The view angle between keys k1 and k2 at position t (0 <= t < 1) of a step.
float KeyCurve(float k0, float k1, float k2, float k3, float t);

}  // namespace Drelmu
