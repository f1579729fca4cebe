// The simulated clock: frame k falls at start + round(k * 1000 / fps) ms, ties
// to even, so a fractional rate keeps its pace over any number of frames; the
// tick source is swapped in for the run and restored afterwards, and glFinish
// stands in for the page flip.
#include "tools/render/scene_run.h"

#include <GL/gl.h>

#include <utility>
#include <vector>

#include "rtl/pascal_math.h"
#include "rtl/random.h"
#include "rtl/tick.h"

namespace RenderTool {

namespace {
uint32_t g_now = 0;
uint32_t SimulatedTick() { return g_now; }
}  // namespace

uint32_t FrameTick(uint32_t start, double fps, int64_t k) {
  return start + static_cast<uint32_t>(Rtl::RoundHalfEven64(static_cast<double>(k) * 1000.0 / fps));
}

StartResult SceneRun::Start(const RunSettings& settings) {
  settings_ = settings;
  g_now = settings.StartTick;
  Rtl::SetTickSource(SimulatedTick);
  started_ = true;
  // The form's creation, in its order: seed, library, context, scene,
  // meter. Each run is a new scene, as in a new process.
  if (settings.Seed) Rtl::RandSeed = *settings.Seed;
  else Rtl::Randomize();
  std::vector<Drelmu::TShape> library;
  if (!Drelmu::LoadShapes(settings.ShapesPath, library)) return StartResult::CannotLoad;
  if (!context_.Create(settings.Width, settings.Height)) return StartResult::NoContext;
  uint32_t t = Rtl::GetTickCount();
  scene_ = Drelmu::TScene{};
  scene_.Start(std::move(library), settings.Width, settings.Height, t);
  meter_ = Drelmu::TFpsMeter{};
  meter_.Start(static_cast<int32_t>(t));
  frame_ = 0;
  return StartResult::Started;
}

SceneRun::~SceneRun() {
  if (started_) Rtl::SetTickSource(nullptr);
}

void SceneRun::DrawNext() {
  ++frame_;
  g_now = FrameTick(settings_.StartTick, settings_.Fps, frame_);
  meter_.Measure(static_cast<int32_t>(Rtl::GetTickCount()));
  scene_.DrawFrame(meter_.FFps);
  glFinish();  // stands in for the page flip: the frame is complete
}

}  // namespace RenderTool
