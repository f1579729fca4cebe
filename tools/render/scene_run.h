// The saver's scene on a simulated clock in an offscreen context: created as
// the saver form creates it, then drawn one frame at a time with the form's
// own frame-rate meter, timeline and frame code. The colour buffer is never
// cleared between frames, so trails build up exactly as on screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "saver/fps_meter.h"
#include "saver/scene.h"
#include "tools/render/offscreen.h"

namespace RenderTool {

struct RunSettings {
  int Width = 512, Height = 384;
  double Fps = 60;                     // simulated frames per second
  uint32_t StartTick = 0;              // the tick count at the form's creation
  std::optional<uint32_t> Seed;        // none: seeded from the clock, as the saver
  std::string ShapesPath;              // the shape library to load
};

// The tick count at which frame k (k = 1, 2, ...) is drawn:
// start + round(k * 1000 / fps), modulo 2^32.
uint32_t FrameTick(uint32_t start, double fps, int64_t k);

enum class StartResult { Started, CannotLoad, NoContext };

class SceneRun {
 public:
  // Seeds the generator, loads the library (CannotLoad when it cannot be
  // opened, before any context exists; Rtl::EInOutError on a partial
  // record), creates the context and starts the scene and the meter as the
  // saver form does. Replaces the tick source for its lifetime. NoContext
  // when no context could be created.
  StartResult Start(const RunSettings& settings);
  ~SceneRun();

  // Draws the next frame: sets the clock, measures, draws, finishes.
  void DrawNext();
  int64_t FramesDrawn() const { return frame_; }
  const Drelmu::TFpsMeter& Meter() const { return meter_; }
  const OffscreenContext& Context() const { return context_; }
  const Drelmu::TScene& Scene() const { return scene_; }

 private:
  RunSettings settings_;
  OffscreenContext context_;
  Drelmu::TFpsMeter meter_;
  Drelmu::TScene scene_;
  int64_t frame_ = 0;
  bool started_ = false;
};

}  // namespace RenderTool
