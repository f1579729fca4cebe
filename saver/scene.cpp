// The scene's start-up in one call, so every host gets the saver form's order
// of GL set-up and timeline reset and none can leave a step out.
#include "saver/scene.h"

#include <utility>

#include "saver/scene_gl.h"

namespace Drelmu {

void TScene::Start(std::vector<TShape> library, int width, int height, uint32_t tick) {
  Shapes = std::move(library);
  LastShape = static_cast<int32_t>(Shapes.size()) - 1;
  // The saver form's order: blending, the projection, the timeline, the
  // first clear (the form starts its meter beside the timeline; neither
  // touches OpenGL).
  SetupBlending();
  SetupProjection(width, height);
  ResetTimeline(tick);
  ClearAll();
}

}  // namespace Drelmu
