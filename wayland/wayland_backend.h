// What the Wayland backend's files share: the one state of the connection
// (its globals, the outputs' records, the seat, the idle sources, the
// reader), the record of one output with its surface, and the calls
// between the files (wayland_display.cpp the connection and outputs,
// wayland_surfaces.cpp the surfaces, wayland_shell_roles.cpp the saver's
// roles for them, wayland_seat.cpp the input, wayland_idle*.cpp the idle
// sources, wayland_reader.cpp the reading thread). Every listener reaches
// its output's record through its data pointer. Internal to wayland/.
#pragma once
#include <poll.h>
#include <wayland-client.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wayland/output_cover.h"
#include "wayland/wayland_native.h"

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct sd_bus;
struct ext_session_lock_manager_v1;
struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;

namespace Wayland {

class TSurfaceRole;

// One output: what the compositor said of it (TCoveredOutput: described,
// covered), and while covered its surface and the front door's view on it.
struct TOutput : TCoveredOutput {
  uint32_t global = 0;
  wl_output* output = nullptr;
  int modeWidth = 0, modeHeight = 0;
  int scale = 1, pendingScale = 1;  // wl_output.scale, as of its last done event

  wl_surface* surface = nullptr;
  TOutputView* view = nullptr;   // the front door's object on the surface
  TSurfaceRole* role = nullptr;  // what gave the surface its role
  wp_viewport* viewport = nullptr;  // wherever the compositor has wp_viewporter
  wp_fractional_scale_v1* fractional = nullptr;
  int preferred120 = 0;  // the fractional scale the compositor prefers; 0 until said
  int preferredBufferScale = 0;  // its preferred integer scale (wl_surface version 6); 0 until said
  wl_callback* frame = nullptr;
  int width = 0, height = 0;  // as last configured, in surface coordinates
  // The saver's roles' objects (wayland_shell_roles.cpp).
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  int pendingWidth = 0, pendingHeight = 0;  // the toplevel's size before its surface's configure
  // The lock's role's object (wayland_lock.cpp).
  ext_session_lock_surface_v1* lockSurface = nullptr;
  bool askedFit = false;  // the role was asked for a size the largest buffer fills
  bool replan = false;    // its size or scale changed since its buffers were planned
};

// What makes a surface on an output more than a bare wl_surface: the
// saver's layer-shell overlay or fullscreen toplevel, or another front
// door's role. Give is called before the surface's first commit, and its
// listeners call Configure and Closed below; Take before the surface goes.
class TSurfaceRole {
 public:
  virtual void Give(TOutput& output) = 0;
  virtual void Take(TOutput& output) = 0;
  // The compositor configures the surface unasked, and its first commit
  // must bring a buffer (a lock surface): no commit before the configure.
  virtual bool ConfiguredUnasked() const { return false; }
  // Where no viewport can stretch the largest buffer over the surface: asks
  // for a surface of width x height instead (0 x 0: the whole output
  // again), where the role can say its size; the compositor's configure
  // follows. A role that cannot (a fullscreen toplevel, whose smaller buffer
  // the compositor centres on black) leaves it.
  virtual void AskSize(TOutput&, int /*width*/, int /*height*/) {}

 protected:
  ~TSurfaceRole() = default;
};

// The seat's keyboard and pointer, and the output whose surface the pointer
// is on (null when none).
struct TSeat {
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  TOutput* pointerOn = nullptr;
};

// The idle sources: the compositor's protocols' globals and watch, and
// GNOME's monitor on the session bus.
struct TIdle {
  ext_idle_notifier_v1* notifier = nullptr;
  org_kde_kwin_idle* kde = nullptr;
  ext_idle_notification_v1* notification = nullptr;
  org_kde_kwin_idle_timeout* kdeTimeout = nullptr;
  sd_bus* bus = nullptr;
  uint32_t gnomeIdleWatch = 0;
  uint32_t gnomeActiveWatch = 0;
  std::string gnomeLost;  // why GNOME's watch ended: the line's text, or ""
};

// The reading thread's hand-over with the main thread, and the rounds'
// times that tell whether it reads (wayland_reader.cpp). Its lock and signal
// are made once and never destroyed: a failure line may end the process
// while the thread waits on them, and destroying them under a waiter would
// not return.
struct TReader {
  std::mutex* mutex = nullptr;
  std::condition_variable* changed = nullptr;
  bool started = false;
  bool wanted = false;   // the main thread draws: read
  bool reading = false;  // the thread is between prepare and read or cancel
  bool quit = false;
  bool gone = true;      // the thread has ended (or never began)
  int stop[2] = {-1, -1};
  wl_event_queue* queue = nullptr;
  int64_t roundStartUs = 0;  // the monotonic clock's, in microseconds
  int64_t longRoundUs = 0;   // when the last long round ended; 0 before one
  bool engaged = false;      // the thread was asked to read this round
};

// Makes and destroys the surfaces TOutputCover asks for (CreateSurface,
// DestroySurface below).
TCoverSurfaces& CoverSurfaces();

struct TState {
  TSurfaceEvents* events = nullptr;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  std::vector<std::unique_ptr<TOutput>> outputs;
  // Which outputs have a surface, and when the saver has ended; the role
  // the surfaces it makes are given.
  TOutputCover cover{&CoverSurfaces()};
  TSurfaceRole* role = nullptr;
  // The session lock: its manager, the lock while asked for, and whether
  // the compositor said the session is locked.
  ext_session_lock_manager_v1* lockManager = nullptr;
  ext_session_lock_v1* lock = nullptr;
  bool locked = false;
  sd_bus* logind = nullptr;  // the system bus, while logind's Lock is watched
  TSeat seat;
  TIdle idle;
  TReader reader;
  // What the lines name (the display or the socket), and libwayland's last
  // line while connecting.
  std::string target;
  bool connecting = false;
  std::string connectLog;
};

TState& State();

// wayland_surfaces.cpp: an output's surface and what the roles tell of it.
void CreateSurface(TOutput& output);
// Tells the front door first, so that its EGL surface goes before the
// Wayland surface under it.
void DestroySurface(TOutput& output);
// The output's scale or the surface's preferred one changed: a configured
// surface gets buffers at the new scale, at PlanChangedBuffers.
void Rescaled(TOutput& output);
// After each dispatch: the surfaces configured or rescaled by what was
// dispatched get their buffers planned, and their views told, once.
void PlanChangedBuffers();
// The role's configure, acknowledged: the size the compositor gave (0 where
// it leaves it to us), in surface coordinates.
void Configure(TOutput& output, int width, int height);
// The compositor closed the surface: let go of it (TOutputCover decides).
void Closed(TOutput& output);

// wayland_shell_roles.cpp: the saver's role, layer shell's overlay where
// the compositor has it, else a fullscreen xdg toplevel.
TSurfaceRole& SaverRole();

// wayland_lock.cpp: binds the session lock's manager (false for other
// globals); lets go of it (never of a lock granted: a session locked stays
// locked when its client ends).
bool BindLock(const char* interface, uint32_t global);
void ReleaseLock();

// wayland_logind.cpp: the system bus's descriptor and events for the loop's
// poll (fd -1 without the watch), what came on it, and the watch's end.
pollfd LogindPoll();
void ProcessLogind();
void ReleaseLogind();

// wayland_idle.cpp: binds the idle protocols' globals (false for others);
// lets go of the watch and them.
bool BindIdle(const char* interface, uint32_t global);
void ReleaseIdle();

// wayland_idle_gnome.cpp: the session bus's idle monitor (GNOME). Its
// watch made, waiting no more than a few seconds for the monitor's answer
// and not past a readable wakeFd: true once made; false with error "" where
// there is no monitor to ask, else with the line's text. Its connection's
// descriptor and events for the loop's poll (fd -1 without), how long the
// loop may wait for it (timeoutMs or less, -1 for ever), and its messages
// read: "" or why the watch ended (the bus or the monitor gone).
bool WatchGnomeIdle(unsigned seconds, int wakeFd, std::string& error);
pollfd GnomeIdlePoll();
int GnomeIdleWaitMs(int timeoutMs);
std::string ProcessGnomeIdle();
void ReleaseGnomeIdle();

// wayland_reader.cpp: the thread that reads the socket while the front
// door draws (StartReading, StopReading in wayland_native.h); ended before
// the connection closes.
void EndReading();

// wayland_seat.cpp
void BindSeat(uint32_t global, uint32_t version);
void ReleaseSeat();
// The output's surface goes: the pointer is on it no more.
void SurfaceLeft(TOutput& output);

}  // namespace Wayland
