// The Wayland saver's backend, for its front doors (app/wayland_saver.cpp,
// and the lock's, app/wayland_lock.cpp, whose surfaces are lock surfaces of
// ext-session-lock-v1 and which reads the keys themselves).
// It offers the connection to the compositor; one record per output (what
// the compositor said of it, its surface, and the front door's object on
// that surface, which its frame callbacks and input reach directly); a
// saver surface on each output (a layer-shell overlay where the compositor
// has layer shell, else an xdg-shell toplevel made fullscreen on that
// output) with buffers at the output's physical pixels, covering the
// outputs that come and go; the seat's input, with the cursor hidden over
// the surfaces; and the idle sources that tell when the seat has been idle
// so long (ext-idle-notify-v1, KDE's idle protocol, GNOME's idle monitor on
// the session bus). What happens is told to one TSurfaceEvents, and what
// happens on one output's surface to the TOutputView the front door made
// for it. It is not a forms/ backend: the front door draws on these
// surfaces with EGL (glwindow/egl_wayland.h), without forms or messages.
// Only the Linux tree with the Wayland libraries builds it (wayland_*.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "wayland/surface_input.h"

struct wl_display;
struct wl_surface;

namespace Wayland {

// The backend's record of one output, for the front door only a handle.
struct TOutput;

// The front door's object on one output's surface (the saver's scene on
// it): what the compositor says of that surface.
class TOutputView {
 public:
  // The compositor gave the surface its size or its output a scale (first,
  // or anew): its buffers are to be width x height pixels from the next
  // frame on, the output's physical pixels. (Input stays in the surface's
  // own coordinates, the compositor's.)
  virtual void Configured(int width, int height) = 0;
  // The compositor wants the surface's next frame (RequestFrame asked).
  virtual void FrameDone() = 0;

 protected:
  ~TOutputView() = default;
};

class TSurfaceEvents {
 public:
  // A surface was made on output, not yet configured: the front door's
  // object for it, which lives until SurfaceGone.
  virtual TOutputView& SurfaceMade(TOutput& output, wl_surface* surface) = 0;
  // Its output went or the compositor closed it: the view lets go of what
  // it made on the surface now (its EGL surface goes before the surface).
  virtual void SurfaceGone(TOutputView& view) = 0;
  // Input on the surfaces; on names the view the pointer is on (for its
  // enter and motion).
  virtual void Input(TSurfaceInput input, TOutputView* on, double x, double y) = 0;
  // The idle watch (WatchIdle): so long without input, and input again.
  virtual void Idled() {}
  virtual void Resumed() {}
  // The keyboard's keys for a front door that reads them (the lock): the
  // compositor's keymap (its xkbcommon text, size bytes), each key by its
  // evdev code, and the modifiers and group as they stand.
  virtual void Keymap(const char* /*text*/, size_t /*size*/) {}
  virtual void Key(uint32_t /*key*/, bool /*pressed*/) {}
  virtual void Modifiers(uint32_t /*depressed*/, uint32_t /*latched*/, uint32_t /*locked*/, uint32_t /*group*/) {}
  // The session lock (LockOutputs): the compositor says the session is
  // locked, or that it refused the lock or ended it.
  virtual void Locked() {}
  virtual void LockFinished() {}
  // logind asks for the session to be locked (WatchSessionLock).
  virtual void SessionLockAsked() {}

 protected:
  ~TSurfaceEvents() = default;
};

// Connects and learns the compositor's globals and outputs, waiting a few
// seconds at most for its answer, and no longer once wakeFd is readable. ""
// or the error line's text (no display, no answer, no shell).
std::string Connect(TSurfaceEvents& events, int wakeFd);
wl_display* Display();
// Puts a saver surface on every output, now and on each that comes later.
void CoverOutputs();
// Whether the compositor offers ext-session-lock-v1 (after Connect).
bool HasSessionLock();
// Asks the compositor to lock the session and puts a lock surface on every
// output, now and on each that comes later; the answer comes as Locked or
// LockFinished.
void LockOutputs();
// With the lock granted, unlocks the session; without, lets go of the lock
// the compositor refused or ended. The lock surfaces go first (SurfaceGone
// for each).
void UnlockSession();
// Watches logind's Lock signal for this process's session on the system bus
// (loginctl lock-session); false, and nothing watched, where there is no
// system bus or no session.
bool WatchSessionLock();
// Watches for seconds without input on the seat with the compositor's idle
// protocol (ext-idle-notify-v1, else KDE's org_kde_kwin_idle, else GNOME's
// idle monitor, whose answer is waited for a few seconds at most and no
// longer once wakeFd is readable). "" or the error line's text when it has
// none; with the watch, no surface left is not the end (Ended).
std::string WatchIdle(unsigned seconds, int wakeFd);
// Asks for the output's surface's next frame callback (its view's
// FrameDone); before its swap.
void RequestFrame(TOutput& output);
// Every saver surface it had is gone (the compositor took them away) and
// there is no idle watch to show them again.
bool Ended();
// Sends what is queued, waits up to timeoutMs for the compositor or for
// wakeFd (a non-blocking pipe's end) to be readable, and dispatches what
// came; wakeFd is read empty when it woke the wait. "" or, once the
// connection or the idle watch is lost, the error line's text.
std::string Pump(int timeoutMs, int wakeFd);
// StartReading and StopReading bracket each round of frames the front door
// draws. Where rounds take long, a thread reads what the compositor sends
// while they draw, so that its socket never fills however long the frames
// take (quick rounds cost nothing: Pump reads between them); nothing is
// dispatched by it. StopReading returns once the thread has let go of the
// connection.
void StartReading();
void StopReading();
// Dispatches what has been read so far, without waiting: between surfaces'
// frames. False once the connection is lost.
bool DispatchWaiting();
// Lets every surface go (SurfaceGone for each) and covers no output that comes.
void ReleaseSurfaces();
// Closes the connection; after EGL has let go of it.
void Disconnect();

}  // namespace Wayland
