// The transition timeline: which two shapes the cloud lies between, how far
// it is through the current step, and where the view turns. Steps alternate
// between a hold on one shape and a transition to the next; each step's
// length in frames is re-derived from the time the last one took, so a step
// lasts about two seconds at any frame rate.
#pragma once
#include <cstdint>

namespace Drelmu {

constexpr int32_t kInitialStepFrames = 16;

class TTimeline {
 public:
  // The two shapes the cloud lies between (equal during a hold), the frame
  // within the current step and the step's length in frames, the tick the
  // step began at. Keys 1 and 2 are the view angles at the start and end of
  // the step; keys 0 and 3 bend the curve.
  int32_t SourceShape = 0;
  int32_t TargetShape = 0;
  int32_t StepFrame = 0;
  int32_t StepFrames = kInitialStepFrames;
  uint32_t LastStepTick = 0;
  float YawKeys[4] = {};
  float PitchKeys[4] = {};
  float Yaw = 0;
  float Pitch = 0;

  // The state a start sets: a hold on shape 0, unturned, with the step
  // measured from tick. StepFrames is left as it stands.
  void ResetTimeline(uint32_t tick);

  // Counts one frame; at the end of a step re-derives StepFrames, chooses
  // the next shapes among 0..lastShape and the next key pair; then evaluates
  // Yaw and Pitch.
  void AdvanceTimeline(int32_t lastShape);

  // Re-derives StepFrames from the duration of the step just ended.
  void AdaptStepFrames();

 private:
  void ChooseNextShapes(int32_t lastShape);
  void ChooseNextKeys();
};

// The view angle between keys k1 and k2 at position t (0 <= t < 1) of a step.
float KeyCurve(float k0, float k1, float k2, float k3, float t);

}  // namespace Drelmu
