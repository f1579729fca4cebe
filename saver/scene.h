// The scene as one object: the shape library, the timeline and the frame's
// opacity, with the start-up every host calls (the saver form, drelm-render's
// scene runner, the benchmarks, the test fixtures). A host owns a TScene and
// nothing else of the scene's state, so no host needs to know which field
// survives which reset.
#pragma once
#include <cstdint>
#include <vector>

#include "saver/shapes.h"
#include "saver/timeline.h"

namespace Drelmu {

class TScene {
 public:
  // The shapes in file order, and the index of the last one (-1 when there
  // are none, 0 before the start).
  std::vector<TShape> Shapes;
  int32_t LastShape = 0;

  // The timeline: the two shapes the cloud lies between, the frame within
  // the current step and the step's length in frames, the tick the step
  // began at. Keys 1 and 2 are the view angles at the start and end of the
  // step; keys 0 and 3 bend the curve.
  int32_t SourceShape = 0;
  int32_t TargetShape = 0;
  int32_t StepFrame = 0;
  int32_t StepFrames = kInitialStepFrames;
  uint32_t LastStepTick = 0;
  float YawKeys[4] = {};
  float PitchKeys[4] = {};
  float Yaw = 0;
  float Pitch = 0;

  // This frame's opacity: 10 / FFps, at most 1. The veil's opacity, the
  // opacity of each star's centre and half the figure's.
  float Fade = 1;

  // The start-up, with the host's GL context current: takes the library,
  // sets up blending and the projection for a client area of width x height,
  // starts a hold on shape 0 measured from tick, and clears the buffers.
  // StepFrames is left as it stands (16 in a new scene).
  void Start(std::vector<TShape> library, int width, int height, uint32_t tick);

  // The state a start sets: a hold on shape 0, unturned, with the step
  // measured from tick.
  void ResetTimeline(uint32_t tick);

  // Counts one frame; at the end of a step re-derives StepFrames, chooses
  // the next shapes and the next key pair; then evaluates Yaw and Pitch.
  void AdvanceTimeline();

  // Re-derives StepFrames from the duration of the step just ended.
  void AdaptStepFrames();

  // Everything of one frame between the frame-rate meter and the
  // presentation: Fade, one advance of the timeline, veil, figure, scene
  // transform and points. Expects the modelview current and at the identity,
  // and leaves it so. Allocates nothing. With no shape it draws the veil and
  // the figure only.
  void DrawFrame(float fps);

  // One point as a soft star with six tips 6 units from its centre: three
  // diamonds in the planes XY, XZ and YZ, fading from the colour at opacity
  // Fade in the centre to transparent at the tips.
  void DrawGlowPoint(int32_t x, int32_t y, int32_t z, uint8_t r, uint8_t g, uint8_t b) const;

 private:
  void ChooseNextShapes();
  void ChooseNextKeys();
  void DrawVeil() const;
  void DrawFigure(float fps) const;
  void DrawPoints() const;
  bool ShapesInRange() const;
};

}  // namespace Drelmu
