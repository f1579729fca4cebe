// drelm --wayland: the saver on every output of a Wayland session, with
// hack mode's conventions (errors one line on stderr and exit 1; --shapes,
// --delay; SIGTERM, SIGINT and SIGHUP end it by that signal). Each output's
// surface runs its own scene at its own size, as a host runs one hack per
// screen, each surface with its own GL context (glwindow/egl_context.h), so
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
// watch waits anew.
#include <time.h>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/embedded.h"
#include "app/hack_library.h"
#include "app/hack_options.h"
#include "app/hack_signals.h"
#include "wayland/surface_input.h"
#include "wayland/wayland_native.h"
#include "glwindow/egl_context.h"
#include "rtl/command_line.h"
#include "saver/scene_host.h"

namespace Drelm {

namespace {

namespace Wl = Wayland;

int64_t NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// One output's surface and its scene.
struct TScreen {
  void* surface = nullptr;  // the EGL context's, with the scene's own GL context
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
    if (std::string error = Wl::Connect(*this); !error.empty()) Hack::Fail(error);
    if (std::string error = context_.Open(Wl::Display()); !error.empty()) Hack::Fail(error);
    if (idle_) {
      if (std::string error = Wl::WatchIdle(idle_); !error.empty()) Hack::Fail(error);
    } else {
      Show();
    }
    while (!failed_ && Hack::CaughtSignal() == 0) {
      if (ended_ && !idle_) break;
      if (ended_) Hide();
      int timeoutMs = DrawWhatIsDue();
      if (!Wl::Pump(timeoutMs, Hack::WakeFd())) Hack::Fail("The Wayland compositor went away");
      // The compositor took every surface away.
      if (Wl::Ended()) break;
    }
    if (failed_) Hack::Fail("Can not draw on a Wayland surface with EGL");
    Wl::ReleaseSurfaces();  // Gone for each screen: their EGL surfaces go first
    context_.Close();       // EGL's display lets go of the connection
    Wl::Disconnect();
    return Hack::CaughtSignal();
  }

  void Configured(int id, wl_surface* surface, int width, int height) override {
    auto& screen = screens_[id];
    if (!screen) {
      screen = std::make_unique<TScreen>();
      screen->surface = context_.CreateSurface(surface, width, height);
      if (!screen->surface || !context_.MakeCurrent(screen->surface)) {
        failed_ = true;
        return;
      }
      current_ = id;
      screen->host.SetShowFigure(showFps_);
      screen->host.Start(library_, width, height);
    } else if (width != screen->width || height != screen->height) {
      // A black picture of the new size, as a resize gives on every platform.
      context_.ResizeSurface(screen->surface, width, height);
      MakeCurrent(id, *screen);
      screen->host.ResizeAndClear(width, height);
    }
    screen->width = width;
    screen->height = height;
    screen->wanted = true;  // a configure wants a frame at its size
  }

  void Gone(int id) override {
    auto it = screens_.find(id);
    if (it == screens_.end()) return;
    context_.DestroySurface(it->second->surface);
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
  void MakeCurrent(int id, TScreen& screen) {
    if (current_ == id) return;
    if (!context_.MakeCurrent(screen.surface)) failed_ = true;
    current_ = id;
  }

  // Draws each surface whose frame is asked for and whose delay is over;
  // returns how long the loop may wait (-1: until the compositor speaks).
  int DrawWhatIsDue() {
    int timeoutMs = -1;
    int64_t now = NowUs();
    for (auto& [id, screen] : screens_) {
      if (!screen->wanted) continue;
      int64_t due = screen->lastFrameUs + delay_;
      if (screen->lastFrameUs != 0 && now < due) {
        int ms = static_cast<int>((due - now + 999) / 1000);
        if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = ms;
        continue;
      }
      MakeCurrent(id, *screen);
      screen->host.Frame();
      screen->wanted = false;
      screen->lastFrameUs = now;
      Wl::RequestFrame(id);
      if (!context_.Swap(screen->surface)) failed_ = true;
    }
    return timeoutMs;
  }

  std::vector<Drelmu::TShape> library_;
  uint32_t delay_;
  uint32_t idle_;
  bool showFps_;
  CgWindow::TEglContext context_;
  std::map<int, std::unique_ptr<TScreen>> screens_;
  Wayland::TSurfaceEndRule rule_;
  int current_ = 0;
  bool ended_ = false;    // input ended this showing
  bool showing_ = false;
  bool failed_ = false;
};

// The saver from its options to its end, which is always the process's.
[[noreturn]] void RunWayland(const std::vector<std::string>& args) {
  // Before anything that may block (the library may be a named pipe).
  Hack::EndBySignals();
  Hack::TOptions options;
  if (std::string error = Hack::ParseOptions(args, options); !error.empty()) Hack::Refuse(error);
  if (options.Help) Hack::Print(Hack::UsageText());
  if (options.Version) Hack::Print(Hack::VersionText() + "\n");
  std::vector<Drelmu::TShape> library = Hack::LoadLibrary(options);
  Hack::TidyUpOnSignals();
  TWaylandSaver saver(std::move(library), options.Delay, options.Idle, options.ShowFps);
  int signal = saver.Run();
  if (signal) Hack::EndBySignal(signal);
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

bool RunWaylandIfRequested() {
  const auto& args = Rtl::Arguments();
  if (!Hack::IsWaylandCommandLine(args)) return false;
  // A failed allocation, wherever it comes from, is one line and status 1
  // like every other failure, never an abort.
  try {
    RunWayland(args);
  } catch (const std::bad_alloc&) {
    Hack::Fail("Out of memory");
  }
}

}  // namespace Drelm
