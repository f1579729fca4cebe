// The host's start seeds the choices, reads the tick, starts the scene and
// then the meter at that tick, so the first step and the first measurement
// count from one moment; its frame measures before the timeline moves and
// the frame is drawn.
// The simulated clock is one per process, as the tick counter is: the
// counter reads a plain function, so the clock's reading lives here.
#include "saver/scene_host.h"

#include <utility>

#include "rtl/pascal_math.h"
#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/scene_gl.h"

namespace Drelmu {

namespace {
uint32_t g_simulatedNow = 0;
uint32_t SimulatedTick() { return g_simulatedNow; }
}  // namespace

uint32_t FrameTick(uint32_t start, double fps, int64_t k) {
  return start + static_cast<uint32_t>(Rtl::RoundHalfEven64(static_cast<double>(k) * 1000.0 / fps));
}

TSceneHost::~TSceneHost() {
  if (simulated_) Rtl::SetTickSource(nullptr);
}

void TSceneHost::SimulateClock(uint32_t startTick) {
  simulated_ = true;
  simulatedStart_ = g_simulatedNow = startTick;
  simulatedFrames_ = 0;
  Rtl::SetTickSource(SimulatedTick);
}

void TSceneHost::Start(std::vector<TShape> library, int width, int height, std::optional<uint32_t> seed) {
  if (seed) Rtl::RandSeed = *seed;
  else Rtl::Randomize();
  auto tick = Rtl::GetTickCount();
  scene_ = TScene{};
  scene_.ShowFigure = showFigure_;
  scene_.Start(std::move(library), width, height, tick);
  meter_ = TFpsMeter{};
  meter_.Start(static_cast<int32_t>(tick));
  started_ = true;
}

bool TSceneHost::MeasureFps(int32_t tick) { return meter_.Measure(tick); }

bool TSceneHost::Frame() {
  bool measured = MeasureFps(static_cast<int32_t>(Rtl::GetTickCount()));
  scene_.DrawFrame(meter_.FFps);
  return measured;
}

bool TSceneHost::SimulatedFrame(double fps) {
  g_simulatedNow = FrameTick(simulatedStart_, fps, ++simulatedFrames_);
  return Frame();
}

void TSceneHost::SetShowFigure(bool show) { showFigure_ = scene_.ShowFigure = show; }

void TSceneHost::ResizeAndClear(int width, int height) { SetProjectionAndClear(width, height); }

void TSceneHost::ChangeLibrary(std::vector<TShape> library) {
  scene_.ChangeLibrary(std::move(library), Rtl::GetTickCount());
}

}  // namespace Drelmu
