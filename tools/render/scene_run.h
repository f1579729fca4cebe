// The saver's scene on a simulated clock in an offscreen context: the scene's
// host started as every front door starts it, then one frame at a time with
// the host's own meter, timeline and frame code. The colour buffer is never
// cleared between frames, so trails build up exactly as on screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "glwindow/offscreen.h"
#include "saver/scene_host.h"

namespace RenderTool {

struct RunSettings {
  int Width = 512, Height = 384;
  double Fps = 60;                     // simulated frames per second
  uint32_t StartTick = 0;              // the tick count at the form's creation
  std::optional<uint32_t> Seed;        // none: seeded from the clock, as the saver
  std::string ShapesPath;              // the shape library to load
};

enum class StartResult { Started, CannotLoad, NoContext };

class SceneRun {
 public:
  // Starts the simulated clock, loads the library (CannotLoad when it cannot
  // be opened, before any context exists; Rtl::EInOutError on a partial
  // record), creates the context and starts the scene's host. The tick
  // counter reads the simulated clock for the run's lifetime. NoContext when
  // no context could be created.
  StartResult Start(const RunSettings& settings);

  // Draws the next frame on the simulated clock and finishes it.
  void DrawNext();
  int64_t FramesDrawn() const { return host_.SimulatedFrames(); }
  const Drelmu::TFpsMeter& Meter() const { return host_.Meter(); }
  const CgWindow::TOffscreenContext& Context() const { return context_; }
  const Drelmu::TScene& Scene() const { return host_.Scene(); }

 private:
  RunSettings settings_;
  CgWindow::TOffscreenContext context_;
  Drelmu::TSceneHost host_;
};

}  // namespace RenderTool
