// The scene's start-up in one call, so every host gets the same order of GL
// set-up and timeline reset and none can leave a step out; and its frame,
// the timeline advanced before anything is drawn.
#include "saver/scene.h"

#include <utility>

#include "saver/frame.h"
#include "saver/scene_gl.h"

namespace Drelmu {

void TScene::TakeLibrary(std::vector<TShape> library) {
  Shapes = std::move(library);
  LastShape = static_cast<int32_t>(Shapes.size()) - 1;
}

void TScene::Start(std::vector<TShape> library, int width, int height, uint32_t tick) {
  TakeLibrary(std::move(library));
  // Blending, the projection, the timeline, the first clear (the host
  // starts its meter beside the timeline; neither touches OpenGL).
  SetupBlending();
  SetProjectionAndClear(width, height);
  Timeline.ResetTimeline(tick);
  ClearAll();
}

void TScene::ChangeLibrary(std::vector<TShape> library, uint32_t tick) {
  TakeLibrary(std::move(library));
  Timeline.ResetTimeline(tick);
}

void TScene::DrawFrame(float fps) {
  Fade = FadeFor(fps);
  Timeline.AdvanceTimeline(LastShape);
  DrawOverlay(fps, Fade, ShowFigure);
  DrawCloud(Shapes, Timeline, Fade);
}

}  // namespace Drelmu
