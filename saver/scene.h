// The scene as one object: the shape library, the timeline and the frame's
// opacity, with its start-up and its frame. Its host (scene_host.h) owns one
// and is the only thing the front doors talk to, so no front door needs to
// know which field survives which reset.
#pragma once
#include <cstdint>
#include <vector>

#include "saver/library_format.h"
#include "saver/timeline.h"

namespace Drelmu {

class TScene {
 public:
  // The shapes in file order, and the index of the last one (-1 when there
  // are none, 0 before the start).
  std::vector<TShape> Shapes;
  int32_t LastShape = 0;

  TTimeline Timeline;

  // This frame's opacity: 10 / FFps, at most 1. The veil's opacity, the
  // opacity of each star's centre and half the figure's.
  float Fade = 1;

  // Whether the figure of the frame rate is drawn; the veil is drawn either
  // way, so the trails fade alike with the figure shown or hidden.
  bool ShowFigure = true;

  // The start-up, with the host's GL context current: takes the library,
  // sets up blending and the projection for a client area of width x height,
  // starts a hold on shape 0 measured from tick, and clears the buffers.
  // StepFrames is left as it stands (16 in a new scene).
  void Start(std::vector<TShape> library, int width, int height, uint32_t tick);

  // Takes another library in place of the one the scene has and starts a
  // hold on its shape 0 from tick, keeping the pace it has measured. No GL.
  void ChangeLibrary(std::vector<TShape> library, uint32_t tick);

  // Everything of one frame between the frame-rate meter and the
  // presentation: Fade, one advance of the timeline, veil, figure (when
  // ShowFigure), scene
  // transform and points (frame.h). Expects the modelview current and at the
  // identity, and leaves it so. Allocates nothing. With no shape it draws
  // the veil and the figure only.
  void DrawFrame(float fps);

 private:
  void TakeLibrary(std::vector<TShape> library);
};

}  // namespace Drelmu
