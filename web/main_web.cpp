// The page's program: the saver's scene on the page's canvas. The page's
// script owns the loop (one call per animation frame), the canvas's size and
// the files; this side runs the scene through the host every front door
// uses, on the real clock or on drelm-render's simulated one, and judges
// every library it is handed with the tools' checks.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "saver/scene_host.h"
#include "web/gl_entry.h"
#include "web/library_input.h"
#include "web/webgl_sink_web.h"

namespace {

Web::TWebGlSink g_sink;
Web::TBatch g_batch(g_sink);
Drelmu::TSceneHost g_host;
// The last usable library the page handed over: each start runs on it.
std::vector<Drelmu::TShape> g_library;
std::string g_message;

double g_last_work_ms = 0;

// The frame's own work ends with its batch built; handing it to WebGL is the
// browser's part.
template <class DrawFn>
void DrawOneFrame(DrawFn draw) {
  double begin = emscripten_get_now();
  draw();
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
  g_library = std::move(verdict.Shapes);
  if (g_host.Started()) g_host.ChangeLibrary(g_library);
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* drelm_message() { return g_message.c_str(); }

// A new scene on the library handed over, seeded from the clock when
// seed < 0. A start_tick of 0 or more runs the scene on a simulated clock
// from that tick, as drelm-render does.
EMSCRIPTEN_KEEPALIVE void drelm_start(int width, int height, double seed, double start_tick) {
  Web::MakeCurrent(&g_batch);
  if (start_tick >= 0) g_host.SimulateClock(static_cast<uint32_t>(start_tick));
  std::optional<uint32_t> fixed;
  if (seed >= 0) fixed = static_cast<uint32_t>(seed);
  g_host.Start(g_library, width, height, fixed);
  g_batch.Flush();
}

// Whether the frame-rate figure is drawn (the page's fps=0 hides it); for
// the scene running and every start after.
EMSCRIPTEN_KEEPALIVE void drelm_show_figure(int show) { g_host.SetShowFigure(show != 0); }

// The canvas changed size: the projection and viewport follow.
EMSCRIPTEN_KEEPALIVE void drelm_resize(int width, int height) {
  g_host.ResizeAndClear(width, height);
  g_batch.Flush();
}

// One frame on the real clock; returns the milliseconds of the frame's own
// work (meter, timeline, interpolation, batching).
EMSCRIPTEN_KEEPALIVE double drelm_frame() {
  DrawOneFrame([] { g_host.Frame(); });
  return g_last_work_ms;
}

// Frames on the simulated clock: frame k at start + round(k * 1000 / fps).
EMSCRIPTEN_KEEPALIVE void drelm_simulate(int frames, double fps) {
  for (int i = 0; i < frames; ++i) DrawOneFrame([fps] { g_host.SimulatedFrame(fps); });
}

EMSCRIPTEN_KEEPALIVE double drelm_fps() { return g_host.Fps(); }

}  // extern "C"
