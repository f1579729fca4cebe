#include "tools/render/scene_run.h"

#include <GL/gl.h>

#include "rtl/pascal_math.h"
#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/frame.h"
#include "saver/shapes.h"
#include "saver/timeline.h"
#include "saver/scene_gl.h"

namespace SceneRun {

namespace {
uint32_t g_now = 0;
uint32_t SimulatedTick() { return g_now; }
}  // namespace

uint32_t FrameTick(uint32_t start, double fps, int64_t k) {
  return start + static_cast<uint32_t>(Rtl::RoundHalfEven64(static_cast<double>(k) * 1000.0 / fps));
}

bool Run::Start(const Settings& settings) {
  settings_ = settings;
  g_now = settings.StartTick;
  Rtl::SetTickSource(SimulatedTick);
  started_ = true;
  // The form's creation, in its order: seed, library, context, GL state,
  // meter, timeline.
  if (settings.Seed) Rtl::RandSeed = *settings.Seed;
  else Rtl::Randomize();
  Drelmu::LoadShapes(settings.ShapesPath);
  if (!context_.Create(settings.Width, settings.Height)) return false;
  SceneGL::SetupSceneGL(settings.Width, settings.Height);
  uint32_t t = Rtl::GetTickCount();
  meter_ = Drelmu::TFpsMeter{};
  meter_.Start(static_cast<int32_t>(t));
  // Each run stands for a new process, in which a step starts 16 frames long.
  Drelmu::StepFrames = Drelmu::kInitialStepFrames;
  Drelmu::ResetTimeline(t);
  frame_ = 0;
  return true;
}

Run::~Run() {
  if (started_) Rtl::SetTickSource(nullptr);
}

void Run::DrawNext() {
  ++frame_;
  g_now = FrameTick(settings_.StartTick, settings_.Fps, frame_);
  meter_.Measure(static_cast<int32_t>(Rtl::GetTickCount()));
  Drelmu::DrawFrame(meter_.FFps);
  glFinish();  // stands in for the page flip: the frame is complete
}

}  // namespace SceneRun
