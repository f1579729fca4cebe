// Run by XScreenSaver, mate-screensaver or a locker that runs XScreenSaver's
// hacks: --root (the window named by XSCREENSAVER_WINDOW, or the root) or
// --window-id ID. The host owns the window, the input, the cursor and the
// locking, so none of the forms take part: the scene is drawn straight into
// the host's window. Nobody can answer a box under the host's grab, so every
// failure is one line on stderr and exit code 1, and a command line that is
// wrong is its line and the usage with exit code 2, as the tools end;
// --help and --version print on stdout and end with 0 before any display is
// opened. SIGTERM, SIGINT and SIGHUP end the run by that signal
// (hack_signals.h);
// the window's destruction ends it with code 0. The single-copy rule is the
// Windows modes' and plays no part here.
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/hack_host.h"
#include "app/hack_options.h"
#include "app/hack_signals.h"
#include "app/host_modes.h"
#include "forms/x11_native.h"
#include "glwindow/window_context.h"
#include "rtl/command_line.h"
#include "saver/scene_host.h"

namespace Drelm {

namespace {

using Hack::Fail;

// Set by any X error that names the window we draw in: it may have gone
// between two of our requests, before its DestroyNotify is read.
Window g_target = None;
volatile bool g_target_error = false;
int NoteError(Display*, XErrorEvent* error) {
  if (error->resourceid == g_target) g_target_error = true;
  return 0;  // everything else is as harmless as the framework holds it
}

// The window to draw in, from the options and the environment.
Window TargetWindow(const Hack::TOptions& options) {
  if (options.HasWindowId) return options.WindowId;
  const char* named = std::getenv("XSCREENSAVER_WINDOW");
  if (!named || !*named) return Forms::X11::Root();
  unsigned long id = 0;
  if (!Hack::ParseWindowId(named, id)) Fail(Hack::NotAWindowIdMessage(named, "XSCREENSAVER_WINDOW"));
  return id;
}

// The host waits for the process to end, and it ends only once each of its
// threads has: Mesa's shader cache writes from a thread of nice 19, which a
// busy machine leaves waiting for seconds, the whole process with it. The
// hack's few small shaders are quickly compiled without the cache. Before
// the first GLX call; a user's own choice stands.
void DisableShaderCache() { setenv("MESA_SHADER_CACHE_DISABLE", "true", 0); }

// Listens to the window's changes and its end first, then asks its
// attributes: a window destroyed in between is either reported by its
// DestroyNotify or found missing here.
bool Watch(Display* dpy, Window window, XWindowAttributes& attrs) {
  XSelectInput(dpy, window, StructureNotifyMask);
  return XGetWindowAttributes(dpy, window, &attrs) != 0;
}

// The drawing, between the host's window and the end the host or the
// window asks for.
class THackLoop {
 public:
  THackLoop(Display* dpy, Window window, CgWindow::TGlContext& context, int width, int height,
            const Hack::TOptions& options)
      : dpy_(dpy), window_(window), context_(context), width_(width), height_(height), delay_(options.Delay) {
    host_.SetShowFigure(options.ShowFps);
  }

  // Draws until a signal or the window's end; returns the signal, or 0.
  int Run(std::vector<Drelmu::TShape> library) {
    host_.Start(std::move(library), width_, height_);
    while (Going()) {
      host_.Frame();
      context_.Present();
      Rest();
    }
    return Hack::CaughtSignal();
  }

  // Its DestroyNotify came, or an error naming it found it missing.
  bool WindowGone() const { return gone_; }

 private:
  // Takes what the server has sent; false once the run is to end.
  bool Going() {
    while (!gone_ && XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == DestroyNotify && ev.xdestroywindow.window == window_) gone_ = true;
      if (ev.type == ConfigureNotify && ev.xconfigure.window == window_ &&
          (ev.xconfigure.width != width_ || ev.xconfigure.height != height_)) {
        width_ = ev.xconfigure.width;
        height_ = ev.xconfigure.height;
        context_.Resize(width_, height_);
        host_.ResizeAndClear(width_, height_);
      }
    }
    if (g_target_error && !gone_) {
      // Asked once per error, not per frame: has it really gone?
      g_target_error = false;
      XWindowAttributes attrs;
      gone_ = XGetWindowAttributes(dpy_, window_, &attrs) == 0;
    }
    return !gone_ && Hack::CaughtSignal() == 0;
  }

  // The delay between frames, cut short by a signal or the window's end.
  void Rest() {
    if (delay_ == 0) return;
    const int64_t deadline = Hack::Clock() + delay_;
    while (Going()) {
      int64_t left = deadline - Hack::Clock();
      if (left < 0) return;
      timespec span{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
      pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {Hack::WakeFd(), POLLIN, 0}};
      if (ppoll(fds, 2, &span, nullptr) == 0) return;
    }
  }

  Display* dpy_;
  Window window_;
  CgWindow::TGlContext& context_;
  int width_, height_;
  uint32_t delay_;
  bool gone_ = false;
  Drelmu::TSceneHost host_;
};

// The hack's own part, from the options read and the library loaded to its
// end (hack_host.h runs the rest).
int DrawInHostWindow(const Hack::TOptions& options, std::vector<Drelmu::TShape> library) {
  DisableShaderCache();
  Forms::X11::OpenDisplay();  // the display, or the line on stderr and exit 1
  Display* dpy = Forms::X11::Dpy();
  XSetErrorHandler(NoteError);
  Window window = TargetWindow(options);
  XWindowAttributes attrs{};
  if (!Watch(dpy, window, attrs)) Fail(Hack::NoSuchWindowMessage(window));
  g_target = window;
  CgWindow::TGlContext context;
  if (std::string why; !CgWindow::OpenWindowContext(window, attrs.width, attrs.height, context, why))
    Fail(Hack::NoOpenGLMessage(DisplayString(dpy)) + (why.empty() ? "" : ": " + why));

  Hack::TidyUpOnSignals();
  THackLoop loop(dpy, window, context, attrs.width, attrs.height, options);
  int signal = loop.Run(std::move(library));

  // The tidy-up is for a window that is still there: Mesa's software
  // rasteriser corrupts its heap when a context whose window has gone is
  // released, and a window that has gone has nothing left to tidy. Known
  // gone, it is not asked again: a round trip to a busy server only delays
  // the end. No exit-time clean-up either, for the same reason.
  if (!loop.WindowGone() && Watch(dpy, window, attrs)) {
    context.Release();
    XSelectInput(dpy, window, NoEventMask);
    XSync(dpy, False);
  }
  return signal;
}

}  // namespace

bool RunEmbeddedIfRequested() {
  const auto& args = Rtl::Arguments();
  if (!Hack::IsHackCommandLine(args)) return false;
  Hack::RunHostMode(args, DrawInHostWindow);
}

}  // namespace Drelm
