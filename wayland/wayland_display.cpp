// The connection to the compositor and its outputs: the globals the saver
// needs are bound as they are announced, each output gets its record (its
// listener's data), an output's scale is taken at its done event, and the
// outputs' done events and goings are told to TOutputCover, which decides
// which of them get a surface (wayland/output_cover.h). The loop's wait is
// one poll on the connection and the front door's wake-up descriptor (and
// the session bus for GNOME's idle watch), reading the connection the way
// libwayland asks of a client that polls itself.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "rtl/clock.h"
#include "wayland/wayland_backend.h"
#include "xdg-shell-client-protocol.h"
// The layer-shell header names an argument "namespace".
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace Wayland {

namespace {

TState g_state;

// Version 6 says the surface's preferred buffer scale, where the installed
// libwayland knows that event (1.22 and later); version 4 otherwise.
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
constexpr uint32_t kCompositorVersion = WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION;
#else
constexpr uint32_t kCompositorVersion = 4;
#endif

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto* output = static_cast<TOutput*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    output->modeWidth = width;
    output->modeHeight = height;
  }
}
void OutputDone(void* data, wl_output*) {
  auto* output = static_cast<TOutput*>(data);
  if (output->pendingScale != output->scale) {
    output->scale = output->pendingScale;
    Rescaled(*output);
  }
  g_state.cover.Described(*output);
}
void OutputScale(void* data, wl_output*, int32_t factor) {
  static_cast<TOutput*>(data)->pendingScale = factor > 0 ? factor : 1;
}
void OutputText(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale, OutputText,
                                            OutputText};

void WmBasePing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {WmBasePing};

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto bind = [&](const wl_interface* iface, uint32_t most) {
    return wl_registry_bind(registry, name, iface, std::min(version, most));
  };
  if (!std::strcmp(interface, wl_compositor_interface.name)) {
    g_state.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name)) {
    g_state.layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
  } else if (!std::strcmp(interface, xdg_wm_base_interface.name)) {
    g_state.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(g_state.wmBase, &kWmBaseListener, nullptr);
  } else if (!std::strcmp(interface, wp_viewporter_interface.name)) {
    g_state.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (!std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name)) {
    g_state.fractionalScale =
        static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
  } else if (BindIdle(interface, name)) {
  } else if (BindLock(interface, name)) {
  } else if (!std::strcmp(interface, wl_seat_interface.name)) {
    BindSeat(name, version);
  } else if (!std::strcmp(interface, wl_output_interface.name) && version >= 2) {
    auto output = std::make_unique<TOutput>();
    output->global = name;
    output->output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    g_state.outputs.push_back(std::move(output));
  }
}

void GlobalRemove(void*, wl_registry*, uint32_t name) {
  auto& outputs = g_state.outputs;
  auto it = std::find_if(outputs.begin(), outputs.end(), [name](const auto& o) { return o->global == name; });
  if (it == outputs.end()) return;
  g_state.cover.Removed(**it);
  if (wl_output_get_version((*it)->output) >= 3) wl_output_release((*it)->output);
  else wl_output_destroy((*it)->output);
  outputs.erase(it);
}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};


// What the saver's lines name: the socket WAYLAND_SOCKET hands over, or the
// display WAYLAND_DISPLAY names (libwayland's default without it). Read
// before connecting: libwayland unsets WAYLAND_SOCKET once it took it.
std::string ConnectionTarget() {
  if (const char* socket = std::getenv("WAYLAND_SOCKET")) return "socket \"" + std::string(socket) + "\" (WAYLAND_SOCKET)";
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return "display \"" + std::string(name && *name ? name : "wayland-0") + "\"";
}

// libwayland tells why a connection failed on stderr, on a line of its own
// ("error: XDG_RUNTIME_DIR is invalid or not set in the environment.", or
// the compositor's protocol error). While connecting, its lines are kept and
// the last one joins the saver's own line; afterwards they go to stderr as
// libwayland writes them.
void LogHandler(const char* format, va_list args) {
  if (!g_state.connecting) {
    std::vfprintf(stderr, format, args);
    return;
  }
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  std::string text = line;
  if (text.rfind("error: ", 0) == 0) text.erase(0, 7);
  while (!text.empty() && (text.back() == '\n' || text.back() == '.' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) g_state.connectLog = text;
}

// Why wl_display_connect failed (error its errno) where libwayland said
// nothing: a socket WAYLAND_SOCKET does not name, a runtime folder that is
// not there; "" for a display that simply is not there.
std::string WhyNotConnected(int error) {
  if (!g_state.connectLog.empty()) return g_state.connectLog;
  if (std::getenv("WAYLAND_SOCKET")) return "it names no open descriptor";
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && !(name && name[0] == '/')) {
    struct stat folder {};
    if (stat(runtime, &folder) != 0) return "XDG_RUNTIME_DIR \"" + std::string(runtime) + "\" does not exist";
    if (!S_ISDIR(folder.st_mode)) return "XDG_RUNTIME_DIR \"" + std::string(runtime) + "\" is not a folder";
  }
  return error == ENOENT ? "" : std::strerror(error);
}

std::string WithReason(const std::string& line, const std::string& reason) {
  return reason.empty() ? line : line + ": " + reason;
}

// How long the compositor has to answer the first requests: far longer than
// a running compositor takes, and a socket that nobody serves (or that
// sends what no compositor would) ends the run with a line, not never.
constexpr int kAnswerSeconds = 10;

// What woke the wait is read, so that the next wait is woken only anew.
void DrainWake(int fd) {
  char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
}

// Dispatches what was read, then plans the buffers of the surfaces it
// configured or rescaled, once however many events of theirs came. False
// once the connection is lost.
bool Dispatch(wl_display* display) {
  if (wl_display_dispatch_pending(display) < 0) return false;
  PlanChangedBuffers();
  return true;
}

// Pump's one round; woken tells whether wakeFd woke it. False once the
// connection is lost.
bool Wait(int timeoutMs, int wakeFd, bool& woken) {
  wl_display* display = g_state.display;
  // Events read before the wait (by the reading thread, or by EGL's swap)
  // may ask for a frame: dispatched, they end this round at once, so the
  // loop draws before it waits again.
  bool dispatched = false;
  while (wl_display_prepare_read(display) != 0) {
    if (!Dispatch(display)) return false;
    dispatched = true;
  }
  if (dispatched) timeoutMs = 0;
  // What the socket does not take now waits for it to take more (POLLOUT),
  // then goes.
  bool unsent = false;
  if (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) {
      wl_display_cancel_read(display);
      return false;
    }
    unsent = true;
  }
  // The session bus's descriptor is -1 (ignored by poll) without its watch.
  const short events = unsent ? POLLIN | POLLOUT : POLLIN;
  pollfd fds[4] = {{wl_display_get_fd(display), events, 0}, {wakeFd, POLLIN, 0}, GnomeIdlePoll(), LogindPoll()};
  int ready = poll(fds, 4, GnomeIdleWaitMs(timeoutMs));
  woken = ready > 0 && fds[1].revents;
  if (woken) DrainWake(wakeFd);
  if (ready > 0 && (fds[0].revents & POLLOUT) && wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return false;
  }
  if (ready > 0 && (fds[0].revents & ~POLLOUT)) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  return Dispatch(display);
}

void Answered(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener kAnsweredListener = {Answered};

// A round trip with a time limit that a readable wakeFd cuts short at once
// (libwayland's own waits for ever and restarts its wait after a signal).
// "" once everything asked so far is answered, else the line's text.
std::string RoundTrip(int64_t deadlineUs, int wakeFd) {
  bool answered = false;
  wl_callback* callback = wl_display_sync(g_state.display);
  wl_callback_add_listener(callback, &kAnsweredListener, &answered);
  std::string error;
  bool woken = false;
  while (!answered && error.empty()) {
    int64_t left = (deadlineUs - Rtl::MonotonicUs() + 999) / 1000;
    if (left <= 0)
      error = "The Wayland " + g_state.target + " did not answer within " + std::to_string(kAnswerSeconds) + " seconds";
    else if (!Wait(static_cast<int>(left), wakeFd, woken))
      error = WithReason("The Wayland " + g_state.target + " closed the connection", g_state.connectLog);
    else if (woken)
      error = "The wait for the Wayland " + g_state.target + " was cut short";
  }
  wl_callback_destroy(callback);
  return error;
}

}  // namespace


TState& State() { return g_state; }

std::string Connect(TSurfaceEvents& events, int wakeFd) {
  g_state.events = &events;
  g_state.target = ConnectionTarget();
  wl_log_set_handler_client(LogHandler);
  g_state.connecting = true;
  g_state.connectLog.clear();
  std::string error;
  errno = 0;
  g_state.display = wl_display_connect(nullptr);
  if (!g_state.display) {
    error = WithReason("Can not connect to the Wayland " + g_state.target, WhyNotConnected(errno));
  } else {
    g_state.registry = wl_display_get_registry(g_state.display);
    wl_registry_add_listener(g_state.registry, &kRegistryListener, nullptr);
    // The globals, then what the outputs and the seat say of themselves.
    int64_t deadline = Rtl::MonotonicUs() + int64_t{kAnswerSeconds} * 1000000;
    error = RoundTrip(deadline, wakeFd);
    if (error.empty()) error = RoundTrip(deadline, wakeFd);
  }
  g_state.connecting = false;
  if (!error.empty()) return error;
  if (!g_state.compositor || (!g_state.layerShell && !g_state.wmBase))
    return "The Wayland compositor offers neither layer shell nor xdg-shell";
  return "";
}

wl_display* Display() { return g_state.display; }

void CoverOutputs() {
  g_state.role = &SaverRole();
  g_state.cover.Show(g_state.outputs);
}

bool Ended() { return g_state.cover.Ended(); }

std::string Pump(int timeoutMs, int wakeFd) {
  bool woken = false;
  if (!Wait(timeoutMs, wakeFd, woken)) return "The Wayland compositor went away";
  ProcessLogind();
  return ProcessGnomeIdle();
}

bool DispatchWaiting() { return Dispatch(g_state.display); }

void ReleaseSurfaces() { g_state.cover.Hide(g_state.outputs); }

void Disconnect() {
  if (!g_state.display) return;
  EndReading();
  ReleaseSurfaces();
  ReleaseIdle();
  ReleaseLock();
  ReleaseLogind();
  ReleaseSeat();
  if (g_state.fractionalScale) wp_fractional_scale_manager_v1_destroy(g_state.fractionalScale);
  if (g_state.viewporter) wp_viewporter_destroy(g_state.viewporter);
  wl_display_flush(g_state.display);
  wl_display_disconnect(g_state.display);
  g_state = TState{};
}

}  // namespace Wayland
