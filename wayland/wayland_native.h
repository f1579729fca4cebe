// The Wayland saver's backend, for its one user, the front door
// app/wayland_saver.cpp. It offers the connection to the compositor; one
// saver surface on each of its outputs (a layer-shell overlay where the
// compositor has layer shell, else an xdg-shell toplevel made fullscreen on
// that output) with buffers at the output's physical pixels, covering the outputs that come and go; the seat's input,
// with the cursor hidden over the saver; and the idle sources that tell when
// the seat has been idle so long (ext-idle-notify-v1, KDE's idle protocol,
// GNOME's idle monitor on the session bus). The surfaces are named by small
// numbers; what happens to them is told to one TSurfaceEvents. It is not a
// forms/ backend: the saver draws on these surfaces with EGL
// (glwindow/egl_display.h), without forms or messages. Only the Linux tree
// with the Wayland libraries builds it (wayland_*.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "wayland/surface_input.h"

struct wl_display;
struct wl_surface;

namespace Wayland {

class TSurfaceEvents {
 public:
  // The compositor gave surface id its size or its output a scale (first,
  // or anew): its buffers are to be width x height pixels from the next
  // frame on, the output's physical pixels. (Input stays in the surface's
  // own coordinates, the compositor's.)
  virtual void Configured(int id, wl_surface* surface, int width, int height) = 0;
  // Its output went or the compositor closed it: let it go now.
  virtual void Gone(int id) = 0;
  // The compositor wants surface id's next frame.
  virtual void FrameDone(int id) = 0;
  // Input on a saver surface (id names it for the pointer's enter and motion).
  virtual void Input(TSurfaceInput input, int id, double x, double y) = 0;
  // The idle watch (WatchIdle): so long without input, and input again.
  virtual void Idled() {}
  virtual void Resumed() {}
  // The keyboard's keys for a front door that reads them (the lock): the
  // compositor's keymap (its xkbcommon text, size bytes), each key by its
  // evdev code, and the modifiers and group as they stand.
  virtual void Keymap(const char* /*text*/, size_t /*size*/) {}
  virtual void Key(uint32_t /*key*/, bool /*pressed*/) {}
  virtual void Modifiers(uint32_t /*depressed*/, uint32_t /*latched*/, uint32_t /*locked*/, uint32_t /*group*/) {}
  // The session lock (LockSession): the compositor says the session is
  // locked, or that it refused the lock or ended it.
  virtual void Locked() {}
  virtual void LockFinished() {}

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
// Watches for seconds without input on the seat with the compositor's idle
// protocol (ext-idle-notify-v1, else KDE's org_kde_kwin_idle, else GNOME's
// idle monitor, whose answer is waited for a few seconds at most and no
// longer once wakeFd is readable). "" or the error line's text when it has
// none; with the watch, no surface left is not the end (Ended).
std::string WatchIdle(unsigned seconds, int wakeFd);
// Whether the compositor offers ext-session-lock-v1 (after Connect).
bool HasSessionLock();
// Asks the compositor to lock the session: from here on CoverOutputs puts a
// lock surface on every output instead of a saver surface, and the answer
// comes as Locked or LockFinished.
void LockSession();
// With the lock granted: unlocks the session (the lock surfaces go first).
// Without it granted, lets go of the lock the compositor refused or ended.
void UnlockSession();
// Asks for surface id's next frame callback; before its swap.
void RequestFrame(int id);
// Every saver surface it had is gone (the compositor took them away) and
// there is no idle watch to show them again.
bool Ended();
// Sends what is queued, waits up to timeoutMs for the compositor or for
// wakeFd (a non-blocking pipe's end) to be readable, and dispatches what
// came; wakeFd is read empty when it woke the wait. "" or, once the
// connection or the idle watch is lost, the error line's text.
std::string Pump(int timeoutMs, int wakeFd);
// From StartReading to StopReading, while the front door draws, a thread
// reads what the compositor sends, so that its socket never fills however
// long the frames take; nothing is dispatched by it. StopReading returns
// once the thread has let go of the connection.
void StartReading();
void StopReading();
// Dispatches what has been read so far, without waiting: between surfaces'
// frames. False once the connection is lost.
bool DispatchWaiting();
// Lets every surface go (Gone for each) and covers no output that comes.
void ReleaseSurfaces();
// Closes the connection; after EGL has let go of it.
void Disconnect();

}  // namespace Wayland
