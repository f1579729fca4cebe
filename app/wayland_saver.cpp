// drelm --wayland: the saver on every output of a Wayland session, with
// hack mode's conventions (errors one line on stderr and exit 1; --shapes,
// --delay; SIGTERM, SIGINT and SIGHUP end it by that signal). Each output's
// surface runs its own scene at its own size, as a host runs one hack per
// screen, each surface with its own GL context (glwindow/egl_wayland.h), so
// that making one current never disturbs another's picture: only a new size
// clears it. Sizes are its buffers' pixels, the output's physical ones at any
// scale (the backend turns the compositor's surface size into them); input
// stays in the surface's coordinates. Each surface draws when the
// compositor's frame callback asks for its next frame and --delay has passed
// since its last one, so a hidden or blanked output costs nothing. The
// first input that TSurfaceEndRule counts ends it with 0, and so does the
// last surface going; the compositor going away ends it with 1. With --idle SECONDS it keeps running instead: the
// compositor's idle watch shows the saver after so long without input, the
// first input hides it again (the surfaces and their scenes go), and the
// watch waits anew.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/hack_host.h"
#include "app/hack_options.h"
#include "app/hack_signals.h"
#include "app/host_modes.h"
#include "app/wayland_lock.h"
#include "glwindow/egl_wayland.h"
#include "rtl/command_line.h"
#include "saver/scene_host.h"
#include "wayland/surface_input.h"
#include "wayland/wayland_native.h"

namespace Drelm {

namespace {

namespace Wl = Wayland;

class TWaylandSaver;

// The saver's view on one output's surface: its own GL context on that
// surface and its own scene. The backend's frame callbacks and configures
// reach it directly.
struct TOutputScene final : public Wl::TOutputView {
  TOutputScene(TWaylandSaver& saver, Wl::TOutput& output, wl_surface* surface, int number)
      : saver(saver), output(output), surface(surface), number(number) {}

  void Configured(int width, int height) override;
  void FrameDone() override { wanted = true; }

  TWaylandSaver& saver;
  Wl::TOutput& output;
  wl_surface* const surface;
  const int number;  // which surface the pointer is on, for the end rule
  CgWindow::TGlContext gl;  // on the output's surface, with the scene's own GL context
  int width = 0, height = 0;  // its buffers' pixels
  bool wanted = false;        // configured, and the compositor asked for a frame (or has none yet)
  bool gone = false;          // its surface went: let go of after the round
  int64_t lastFrameUs = 0;
  Drelmu::TSceneHost host;
};

class TWaylandSaver final : public Wl::TSurfaceEvents {
 public:
  TWaylandSaver(std::vector<Drelmu::TShape> library, uint32_t delay, uint32_t idle, bool showFps)
      : library_(std::move(library)), delay_(delay), idle_(idle), showFps_(showFps) {}

  // Draws until the end; returns the signal that asked for it, or 0.
  int Run() {
    if (std::string error = Wl::Connect(*this, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
    if (std::string error = egl_.Open(Wl::Display()); !error.empty()) Hack::Fail(error);
    if (idle_) {
      if (std::string error = Wl::WatchIdle(idle_, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
    } else {
      Show();
    }
    while (!failed_ && Hack::CaughtSignal() == 0) {
      if (ended_ && !idle_) break;
      if (ended_) Hide();
      int timeoutMs = DrawWhatIsDue();
      if (std::string lost = Wl::Pump(timeoutMs, Hack::WakeFd()); !lost.empty()) Hack::Fail(lost);
      // The compositor took every surface away.
      if (Wl::Ended()) break;
    }
    if (failed_) Hack::Fail("Can not draw on a Wayland surface with EGL: " + failure_);
    Wl::ReleaseSurfaces();  // SurfaceGone for each: their EGL surfaces go first
    egl_.Close();           // EGL's display lets go of the connection
    Wl::Disconnect();
    return Hack::CaughtSignal();
  }

  Wl::TOutputView& SurfaceMade(Wl::TOutput& output, wl_surface* surface) override {
    scenes_.push_back(std::make_unique<TOutputScene>(*this, output, surface, ++surfacesMade_));
    return *scenes_.back();
  }

  // The first configure gives the scene its context and starts it; a new
  // size afterwards gives it a black picture of that size, as a resize
  // gives on every platform.
  void Configured(TOutputScene& scene, int width, int height) {
    if (!scene.gl.IsOpen()) {
      std::string error;
      std::unique_ptr<CgWindow::TContextFiller> filler = egl_.CreateSurface(scene.surface, width, height, error);
      if (!filler) {
        Failed(error);
        return;
      }
      if (!scene.gl.Open(std::move(filler), width, height)) {
        Failed(CgWindow::TEglDisplay::LastFailure("eglMakeCurrent"));
        scene.gl.Release();
        current_ = nullptr;
        return;
      }
      current_ = &scene;
      scene.host.SetShowFigure(showFps_);
      scene.host.Start(library_, width, height);
    } else if (width != scene.width || height != scene.height) {
      MakeCurrent(scene);
      scene.gl.Resize(width, height);
      scene.host.ResizeAndClear(width, height);
    }
    scene.width = width;
    scene.height = height;
    scene.wanted = true;  // a configure wants a frame at its size
  }

  // The scene's EGL surface goes now, before the surface under it; the
  // scene itself after the round that may be drawing.
  void SurfaceGone(Wl::TOutputView& view) override {
    auto& scene = static_cast<TOutputScene&>(view);
    if (scene.gl.IsOpen()) {
      scene.gl.Release();
      current_ = nullptr;  // EGL has nothing current now, whichever surface went
    }
    scene.gone = true;
    scene.wanted = false;
    anyGone_ = true;
  }

  void Input(Wayland::TSurfaceInput input, Wl::TOutputView* on, double x, double y) override {
    int surface = on ? static_cast<TOutputScene*>(on)->number : 0;
    if (showing_ && rule_.Ends(input, surface, x, y)) ended_ = true;
  }

  void Idled() override {
    if (!showing_) Show();
  }
  void Resumed() override {
    if (showing_) ended_ = true;
  }

 private:
  void Show() {
    rule_ = Wayland::TSurfaceEndRule{};
    ended_ = false;
    showing_ = true;
    Wl::CoverOutputs();
  }

  void Hide() {
    Wl::ReleaseSurfaces();
    showing_ = false;
    ended_ = false;
  }

  // One surface and its own context current. Its projection and viewport
  // live in that context, set when its scene started or last resized:
  // nothing is set again and nothing cleared, so its trails go on.
  void MakeCurrent(TOutputScene& scene) {
    if (current_ == &scene) return;
    if (!scene.gl.MakeCurrent()) Failed(CgWindow::TEglDisplay::LastFailure("eglMakeCurrent"));
    current_ = &scene;
  }

  // The run ends after this round, with the first failure's line.
  void Failed(const std::string& why) {
    if (!failed_) failure_ = why;
    failed_ = true;
  }

  // The scenes whose surfaces went, once no round is drawing.
  void LetGoOfTheGone() {
    if (!anyGone_) return;
    std::erase_if(scenes_, [](const auto& scene) { return scene->gone; });
    anyGone_ = false;
  }

  // Draws each surface whose frame is asked for and whose delay is over;
  // returns how long the loop may wait (-1: until the compositor speaks).
  // While it draws, the backend's thread reads what the compositor sends: a
  // round over many large outputs takes long enough for a burst of input to
  // fill the socket, and a compositor drops a client it cannot write to.
  // What was read is dispatched between two surfaces' frames (input ends
  // the round early); it may take a surface away or add one, so the round
  // goes by index over the scenes, which stay where they are until it ends.
  int DrawWhatIsDue() {
    LetGoOfTheGone();
    Wl::StartReading();
    DrawRound();
    Wl::StopReading();
    LetGoOfTheGone();
    // After the round: what was dispatched in it may ask for a frame too.
    int timeoutMs = -1;
    int64_t now = Hack::Clock();
    for (const auto& scene : scenes_) {
      if (!scene->wanted || !scene->gl.IsOpen()) continue;
      int64_t due = scene->lastFrameUs + delay_;
      int ms = scene->lastFrameUs == 0 || now >= due ? 0 : static_cast<int>((due - now + 999) / 1000);
      if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = ms;
    }
    return timeoutMs;
  }

  void DrawRound() {
    int64_t now = Hack::Clock();
    for (size_t i = 0; i < scenes_.size() && !ended_; ++i) {
      TOutputScene& scene = *scenes_[i];
      if (!scene.wanted || !scene.gl.IsOpen()) continue;
      if (scene.lastFrameUs != 0 && now < scene.lastFrameUs + delay_) continue;
      MakeCurrent(scene);
      scene.host.Frame();
      scene.wanted = false;
      scene.lastFrameUs = now;
      Wl::RequestFrame(scene.output);
      if (!scene.gl.Present()) Failed(CgWindow::TEglDisplay::LastFailure("eglSwapBuffers"));
      if (!Wl::DispatchWaiting()) break;  // the connection is lost: Pump says so
    }
  }

  std::vector<Drelmu::TShape> library_;
  uint32_t delay_;
  uint32_t idle_;
  bool showFps_;
  CgWindow::TEglDisplay egl_;
  std::vector<std::unique_ptr<TOutputScene>> scenes_;  // in the order their surfaces were made
  Wayland::TSurfaceEndRule rule_;
  TOutputScene* current_ = nullptr;
  int surfacesMade_ = 0;
  bool anyGone_ = false;
  bool ended_ = false;    // input ended this showing
  bool showing_ = false;
  bool failed_ = false;
  std::string failure_;  // what failed: the EGL call and EGL's error
};

void TOutputScene::Configured(int width, int height) { saver.Configured(*this, width, height); }

// The saver's own part, from the options read and the library loaded to
// its end (hack_host.h runs the rest).
int DrawOnOutputs(const Hack::TOptions& options, std::vector<Drelmu::TShape> library) {
  if (options.Lock) return DrawLocked(options, std::move(library));
  Hack::TidyUpOnSignals();
  TWaylandSaver saver(std::move(library), options.Delay, options.Idle, options.ShowFps);
  return saver.Run();
}

}  // namespace

bool RunWaylandIfRequested() {
  const auto& args = Rtl::Arguments();
  if (!Hack::IsWaylandCommandLine(args)) return false;
  Hack::RunHostMode(args, DrawOnOutputs);
}

}  // namespace Drelm
