// The run starts as the saver does, library first (a library that cannot load
// ends it before any context is made), then the context, then the scene on
// the host's simulated clock; glFinish stands in for the page flip.
#include "tools/render/scene_run.h"

#include <GL/gl.h>

#include <utility>
#include <vector>

#include "saver/library_loader.h"

namespace RenderTool {

StartResult SceneRun::Start(const RunSettings& settings) {
  settings_ = settings;
  host_.SimulateClock(settings.StartTick);
  // Each run is a new scene, as in a new process.
  std::vector<Drelmu::TShape> library;
  if (!Drelmu::LoadShapes(settings.ShapesPath, library)) return StartResult::CannotLoad;
  if (!context_.Create(settings.Width, settings.Height)) return StartResult::NoContext;
  host_.Start(std::move(library), settings.Width, settings.Height, settings.Seed);
  return StartResult::Started;
}

void SceneRun::DrawNext() {
  host_.SimulatedFrame(settings_.Fps);
  glFinish();  // stands in for the page flip: the frame is complete
}

}  // namespace RenderTool
