// The page's program: the saver's scene on the page's canvas. The page's
// script owns the loop (one call per animation frame), the canvas's size and
// the files; this side starts the scene as the saver form does, draws each
// frame with the shared meter, timeline and frame code, and judges every
// library it is handed with the tools' checks.
#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "rtl/pascal_math.h"
#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/fps_meter.h"
#include "saver/scene.h"
#include "saver/scene_gl.h"
#include "web/gl_entry.h"
#include "web/library_input.h"
#include "web/webgl_sink_web.h"

namespace {

Web::TWebGlSink g_sink;
Web::TBatch g_batch(g_sink);
Drelmu::TFpsMeter g_meter;
Drelmu::TScene g_scene;
std::string g_message;
bool g_started = false;

// The simulated clock of a run that reproduces drelm-render's frames.
uint32_t g_sim_start = 0, g_sim_now = 0;
int64_t g_sim_frames = 0;
uint32_t SimulatedTick() { return g_sim_now; }

double g_last_work_ms = 0;

void DrawOneFrame() {
  double begin = emscripten_get_now();
  g_meter.Measure(static_cast<int32_t>(Rtl::GetTickCount()));
  g_scene.DrawFrame(g_meter.FFps);
  // The frame's own work ends with its batch built; handing it to WebGL is
  // the browser's part.
  g_last_work_ms = emscripten_get_now() - begin;
  g_batch.Flush();
}

}  // namespace

extern "C" {

// Judges a library; a usable one replaces the shapes, and a running scene
// starts over on it at once, keeping the pace it has measured.
EMSCRIPTEN_KEEPALIVE int drelm_library(const char* name, const char* data, int size) {
  Web::TVerdict verdict = Web::Judge(name, std::string(data, static_cast<size_t>(size)));
  g_message = verdict.Message;
  if (!verdict.Usable) return 0;
  g_scene.Shapes = std::move(verdict.Shapes);
  g_scene.LastShape = static_cast<int32_t>(g_scene.Shapes.size()) - 1;
  if (g_started) g_scene.ResetTimeline(Rtl::GetTickCount());
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* drelm_message() { return g_message.c_str(); }

// The saver form's start: seed (from the clock when seed < 0), GL state for
// the canvas, meter, timeline. A start_tick of 0 or more runs the scene on a
// simulated clock from that tick, as drelm-render does.
EMSCRIPTEN_KEEPALIVE void drelm_start(int width, int height, double seed, double start_tick) {
  Web::MakeCurrent(&g_batch);
  if (start_tick >= 0) {
    g_sim_start = g_sim_now = static_cast<uint32_t>(start_tick);
    g_sim_frames = 0;
    Rtl::SetTickSource(SimulatedTick);
  }
  if (seed >= 0) Rtl::RandSeed = static_cast<uint32_t>(seed);
  else Rtl::Randomize();
  uint32_t t = Rtl::GetTickCount();
  // Each start is a new scene on the library the page has handed over.
  g_scene.StepFrames = Drelmu::kInitialStepFrames;
  g_scene.Start(std::move(g_scene.Shapes), width, height, t);
  g_meter = Drelmu::TFpsMeter{};
  g_meter.Start(static_cast<int32_t>(t));
  g_batch.Flush();
  g_started = true;
}

// The canvas changed size: the saver form's resize.
EMSCRIPTEN_KEEPALIVE void drelm_resize(int width, int height) {
  Drelmu::SetupProjection(width, height);
  g_batch.Flush();
}

// One frame on the real clock; returns the milliseconds of the frame's own
// work (meter, timeline, interpolation, batching).
EMSCRIPTEN_KEEPALIVE double drelm_frame() {
  DrawOneFrame();
  return g_last_work_ms;
}

// Frames on the simulated clock: frame k at start + round(k * 1000 / fps).
EMSCRIPTEN_KEEPALIVE void drelm_simulate(int frames, double fps) {
  for (int i = 0; i < frames; ++i) {
    ++g_sim_frames;
    g_sim_now = g_sim_start +
                static_cast<uint32_t>(Rtl::RoundHalfEven64(static_cast<double>(g_sim_frames) * 1000.0 / fps));
    DrawOneFrame();
  }
}

EMSCRIPTEN_KEEPALIVE double drelm_fps() { return g_meter.FFps; }

}  // extern "C"
