// The one host of the scene that every front door uses (the saver form, hack
// mode, drelm-render, the page, the benchmarks): it owns the scene and its
// frame-rate meter, starts both from one tick, and draws one frame as meter,
// timeline, draw. The front door keeps only what is its own: the
// window or surface and its GL context, the input, and the presentation
// after each frame. For rendering offline it runs the scene on a simulated
// clock instead of the system's tick counter.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "saver/fps_meter.h"
#include "saver/scene.h"

namespace Drelmu {

// The tick count at which frame k (k = 1, 2, ...) of a simulated run is
// drawn: start + round(k * 1000 / fps), ties to even, modulo 2^32, so a
// fractional rate keeps its pace over any number of frames.
uint32_t FrameTick(uint32_t start, double fps, int64_t k);

class TSceneHost {
 public:
  TSceneHost() = default;
  TSceneHost(const TSceneHost&) = delete;
  TSceneHost& operator=(const TSceneHost&) = delete;
  // Gives the tick counter back to the system when the clock was simulated.
  ~TSceneHost();

  // From here on the tick counter reads a simulated clock standing at
  // startTick; SimulatedFrame moves it on. A second call starts the clock
  // (and its count of frames) anew.
  void SimulateClock(uint32_t startTick);

  // A new scene, with the front door's GL context current: seeds the random
  // choices (from the clock when no seed is given), reads the tick counter,
  // starts the scene on library for a client area of width x height and
  // starts the meter at that tick.
  void Start(std::vector<TShape> library, int width, int height, std::optional<uint32_t> seed = std::nullopt);

  // One frame at the tick counter's reading: the meter counts it, the
  // timeline advances and the frame is drawn (nothing is presented). True
  // when the meter closed a window and measured the rate anew.
  bool Frame();

  // The next frame on the simulated clock at fps frames a second.
  bool SimulatedFrame(double fps);

  // Whether the frame-rate figure is drawn (it is unless a front door's
  // options hide it); holds for this scene and every one started later.
  void SetShowFigure(bool show);

  // The client area changed size: the projection and viewport follow, and
  // the picture is cleared to black (its trails were drawn for the old
  // size). The front door calls it only for a new size, never to make its
  // surface current again: that would cost the picture its trails.
  void ResizeAndClear(int width, int height);

  // Another library in place of the scene's: the scene holds on its first
  // shape from now, keeping the pace it has measured (a start replaces it
  // with the library the start is given).
  void ChangeLibrary(std::vector<TShape> library);

  float Fps() const { return meter_.FFps; }
  const TFpsMeter& Meter() const { return meter_; }
  const TScene& Scene() const { return scene_; }
  bool Started() const { return started_; }
  // Frames drawn on the simulated clock since it was started.
  int64_t SimulatedFrames() const { return simulatedFrames_; }

 private:
  // Counts the frame drawn at tick; true when a window closed.
  bool MeasureFps(int32_t tick);

  TScene scene_;
  TFpsMeter meter_;
  bool started_ = false;
  bool showFigure_ = true;
  bool simulated_ = false;
  uint32_t simulatedStart_ = 0;
  int64_t simulatedFrames_ = 0;
};

}  // namespace Drelmu
