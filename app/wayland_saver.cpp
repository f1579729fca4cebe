// drelm --wayland: the saver on every output of a Wayland session, with
// hack mode's conventions (errors one line on stderr and exit 1; --shapes,
// --delay; SIGTERM, SIGINT and SIGHUP end it by that signal). Each output's
// surface runs its own scene at its own size, as a host runs one hack per
// screen, each surface with its own GL context (glwindow/egl_display.h), so
// that making one current never disturbs another's picture: only a new size
// clears it. Sizes are its buffers' pixels, the output's physical ones at any
// scale (the backend turns the compositor's surface size into them); input
// stays in the surface's coordinates. Each surface draws when the
// compositor's frame callback asks for its next frame and --delay has passed
// since its last one, so a hidden or blanked output costs nothing. The first input that TSurfaceEndRule counts ends it
// with 0, and so does the last surface going; the compositor going away
// ends it with 1. With --idle SECONDS it keeps running instead: the
// compositor's idle watch shows the saver after so long without input, the
// first input hides it again (the surfaces and their scenes go), and the
// watch waits anew. A second copy in the same session hands over to the
// first, which shows at once (wayland_one_saver.h).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/embedded.h"
#include "app/hack_host.h"
#include "app/hack_options.h"
#include "app/hack_signals.h"
#include "app/wayland_one_saver.h"
#include "wayland/surface_input.h"
#include "wayland/wayland_native.h"
#include "glwindow/egl_display.h"
#include "rtl/command_line.h"
#include "saver/scene_host.h"

namespace Drelm {

namespace {

namespace Wl = Wayland;

// One output's surface and its scene.
struct TOutputScene {
  CgWindow::TGlContext gl;  // on the output's surface, with the scene's own GL context
  int width = 0, height = 0;  // its buffers' pixels
  bool wanted = true;        // the compositor asked for a frame (or has none yet)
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
      // Another copy of this session handed over to this one.
      if (Hack::TakeShowRequest() && !showing_) Show();
      int timeoutMs = DrawWhatIsDue();
      if (std::string lost = Wl::Pump(timeoutMs, Hack::WakeFd()); !lost.empty()) Hack::Fail(lost);
      // The compositor took every surface away.
      if (Wl::Ended()) break;
    }
    if (failed_) Hack::Fail("Can not draw on a Wayland surface with EGL");
    Wl::ReleaseSurfaces();  // Gone for each screen: their EGL surfaces go first
    egl_.Close();           // EGL's display lets go of the connection
    Wl::Disconnect();
    return Hack::CaughtSignal();
  }

  void Configured(int id, wl_surface* surface, int width, int height) override {
    auto& screen = screens_[id];
    if (!screen) {
      screen = std::make_unique<TOutputScene>();
      std::unique_ptr<CgWindow::TContextFiller> filler = egl_.CreateSurface(surface, width, height);
      if (!filler || !screen->gl.Open(std::move(filler), width, height)) {
        failed_ = true;
        return;
      }
      current_ = id;
      screen->host.SetShowFigure(showFps_);
      screen->host.Start(library_, width, height);
    } else if (width != screen->width || height != screen->height) {
      // A black picture of the new size, as a resize gives on every platform.
      MakeCurrent(id, *screen);
      screen->gl.Resize(width, height);
      screen->host.ResizeAndClear(width, height);
    }
    screen->width = width;
    screen->height = height;
    screen->wanted = true;  // a configure wants a frame at its size
  }

  void Gone(int id) override {
    auto it = screens_.find(id);
    if (it == screens_.end()) return;
    it->second->gl.Release();
    screens_.erase(it);
    current_ = 0;  // EGL has nothing current now, whichever surface went
  }

  void FrameDone(int id) override {
    auto it = screens_.find(id);
    if (it != screens_.end()) it->second->wanted = true;
  }

  void Input(Wayland::TSurfaceInput input, int id, double x, double y) override {
    if (showing_ && rule_.Ends(input, id, x, y)) ended_ = true;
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
  void MakeCurrent(int id, TOutputScene& screen) {
    if (current_ == id) return;
    if (!screen.gl.MakeCurrent()) failed_ = true;
    current_ = id;
  }

  // Draws each surface whose frame is asked for and whose delay is over;
  // returns how long the loop may wait (-1: until the compositor speaks).
  // While it draws, the backend's thread reads what the compositor sends: a
  // round over many large outputs takes long enough for a burst of input to
  // fill the socket, and a compositor drops a client it cannot write to.
  // What was read is dispatched between two surfaces' frames (input ends
  // the round early); it may take a surface away or add one, so the round
  // goes on from the next id rather than from an iterator.
  int DrawWhatIsDue() {
    Wl::StartReading();
    DrawRound();
    Wl::StopReading();
    // After the round: what was dispatched in it may ask for a frame too.
    int timeoutMs = -1;
    int64_t now = Hack::Clock();
    for (auto& [id, screen] : screens_) {
      if (!screen->wanted) continue;
      int64_t due = screen->lastFrameUs + delay_;
      int ms = screen->lastFrameUs == 0 || now >= due ? 0 : static_cast<int>((due - now + 999) / 1000);
      if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = ms;
    }
    return timeoutMs;
  }

  void DrawRound() {
    int64_t now = Hack::Clock();
    int id = 0;
    for (auto it = screens_.begin(); it != screens_.end() && !ended_; it = screens_.upper_bound(id)) {
      id = it->first;
      TOutputScene* screen = it->second.get();
      if (!screen->wanted) continue;
      if (screen->lastFrameUs != 0 && now < screen->lastFrameUs + delay_) continue;
      MakeCurrent(id, *screen);
      screen->host.Frame();
      screen->wanted = false;
      screen->lastFrameUs = now;
      Wl::RequestFrame(id);
      if (!screen->gl.Present()) failed_ = true;
      if (!Wl::DispatchWaiting()) break;  // the connection is lost: Pump says so
    }
  }

  std::vector<Drelmu::TShape> library_;
  uint32_t delay_;
  uint32_t idle_;
  bool showFps_;
  CgWindow::TEglDisplay egl_;
  std::map<int, std::unique_ptr<TOutputScene>> screens_;
  Wayland::TSurfaceEndRule rule_;
  int current_ = 0;
  bool ended_ = false;    // input ended this showing
  bool showing_ = false;
  bool failed_ = false;
};

// The saver's own part, from the options read and the library loaded to
// its end (hack_host.h runs the rest).
int DrawOnOutputs(const Hack::TOptions& options, std::vector<Drelmu::TShape> library) {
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
