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
// watch waits anew. A second copy in the same session hands over to the
// first, which shows at once (wayland_one_saver.h).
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
#include "app/wayland_one_saver.h"
#include "app/wayland_rounds.h"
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
      : library_(std::move(library)), idle_(idle), showFps_(showFps), scenes_(egl_, delay) {}

  // Draws until the end; returns the signal that asked for it, or 0.
  int Run() {
    if (std::string error = Wl::Connect(*this, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
    if (std::string error = egl_.Open(Wl::Display()); !error.empty()) Hack::Fail(error);
    if (idle_) {
      if (std::string error = Wl::WatchIdle(idle_, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
    } else {
      Show();
    }
    Hack::WakeOnShowRequests();
    while (!scenes_.HasFailed() && Hack::CaughtSignal() == 0) {
      if (ended_ && !idle_) break;
      if (ended_) Hide();
      // Another copy of this session handed over to this one.
      if (Hack::TakeShowRequest() && !showing_) Show();
      int timeoutMs = scenes_.DrawWhatIsDue(
          [](TOutputScene& scene) -> CgWindow::TOverlay* {
            scene.host.Frame();
            return nullptr;
          },
          [this] { return ended_; });  // input ends the round early
      if (std::string lost = Wl::Pump(timeoutMs, Hack::WakeFd()); !lost.empty()) Hack::Fail(lost);
      // The compositor took every surface away.
      if (Wl::Ended()) break;
    }
    if (scenes_.HasFailed()) Hack::Fail("Can not draw on a Wayland surface with EGL: " + scenes_.Failure());
    Wl::ReleaseSurfaces();  // SurfaceGone for each: their EGL surfaces go first
    egl_.Close();           // EGL's display lets go of the connection
    Wl::Disconnect();
    return Hack::CaughtSignal();
  }

  Wl::TOutputView& SurfaceMade(Wl::TOutput& output, wl_surface* surface) override {
    return scenes_.Add(std::make_unique<TOutputScene>(*this, output, surface, ++surfacesMade_));
  }

  // The first configure gives the scene its context and starts it; a new
  // size afterwards gives it a black picture of that size, as a resize
  // gives on every platform.
  void Configured(TOutputScene& scene, int width, int height) {
    if (!scene.gl.IsOpen()) {
      if (!scenes_.OpenContext(scene, width, height)) return;
      scene.host.SetShowFigure(showFps_);
      scene.host.Start(library_, width, height);
    } else if (width != scene.width || height != scene.height) {
      scenes_.MakeCurrent(scene);
      scene.gl.Resize(width, height);
      scene.host.ResizeAndClear(width, height);
    }
    scene.width = width;
    scene.height = height;
    scene.wanted = true;  // a configure wants a frame at its size
  }

  // The scene's EGL surface goes now, before the surface under it; the
  // scene itself after the round that may be drawing.
  void SurfaceGone(Wl::TOutputView& view) override { scenes_.Gone(static_cast<TOutputScene&>(view)); }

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

  std::vector<Drelmu::TShape> library_;
  uint32_t idle_;
  bool showFps_;
  CgWindow::TEglDisplay egl_;
  TOutputRounds<TOutputScene> scenes_;
  Wayland::TSurfaceEndRule rule_;
  int surfacesMade_ = 0;
  bool ended_ = false;    // input ended this showing
  bool showing_ = false;
};

void TOutputScene::Configured(int width, int height) { saver.Configured(*this, width, height); }

// The saver's own part, from the options read and the library loaded to
// its end (hack_host.h runs the rest).
int DrawOnOutputs(const Hack::TOptions& options, std::vector<Drelmu::TShape> library) {
  if (options.Lock) return DrawLocked(options, std::move(library));
  if (HandOverToTheSessionsSaver()) return 0;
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
