// The session lock (ext-session-lock-v1): the manager bound as the
// compositor announces it, the lock asked for once, and its role for the
// surfaces the cover makes while the lock is asked for: a lock surface on
// the output, configured by the compositor unasked at the output's whole
// size; from then on it is drawn, scaled and paced like a saver surface. The
// compositor answers the lock with locked (every output is the lock's from
// then on, and stays so if this client dies) or finished (refused, or
// ended). Only an unlock after locked hands the session back; a lock that
// was never granted is only let go.
#include <cstring>

#include "ext-session-lock-v1-client-protocol.h"
#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

void LockLocked(void*, ext_session_lock_v1*) {
  State().locked = true;
  State().events->Locked();
}
void LockFinished(void*, ext_session_lock_v1*) { State().events->LockFinished(); }
const ext_session_lock_v1_listener kLockListener = {LockLocked, LockFinished};

void LockSurfaceConfigure(void* data, ext_session_lock_surface_v1* surface, uint32_t serial, uint32_t width,
                          uint32_t height) {
  ext_session_lock_surface_v1_ack_configure(surface, serial);
  Configure(*static_cast<TOutput*>(data), static_cast<int>(width), static_cast<int>(height));
}
const ext_session_lock_surface_v1_listener kLockSurfaceListener = {LockSurfaceConfigure};

class TLockRole final : public TSurfaceRole {
 public:
  void Give(TOutput& output) override {
    output.lockSurface = ext_session_lock_v1_get_lock_surface(State().lock, output.surface, output.output);
    ext_session_lock_surface_v1_add_listener(output.lockSurface, &kLockSurfaceListener, &output);
  }
  void Take(TOutput& output) override {
    if (output.lockSurface) ext_session_lock_surface_v1_destroy(output.lockSurface);
    output.lockSurface = nullptr;
  }
  bool ConfiguredUnasked() const override { return true; }
};

TLockRole g_lockRole;

}  // namespace

bool BindLock(const char* interface, uint32_t global) {
  if (std::strcmp(interface, ext_session_lock_manager_v1_interface.name) != 0) return false;
  TState& state = State();
  if (!state.lockManager)
    state.lockManager = static_cast<ext_session_lock_manager_v1*>(
        wl_registry_bind(state.registry, global, &ext_session_lock_manager_v1_interface, 1));
  return true;
}

bool HasSessionLock() { return State().lockManager != nullptr; }

void LockOutputs() {
  TState& state = State();
  if (!state.lockManager || state.lock) return;
  state.lock = ext_session_lock_manager_v1_lock(state.lockManager);
  state.locked = false;
  ext_session_lock_v1_add_listener(state.lock, &kLockListener, nullptr);
  // The lock decides when it ends, not the surfaces the compositor takes.
  state.cover.KeepRunning();
  state.role = &g_lockRole;
  state.cover.Show(state.outputs);
}

void UnlockSession() {
  TState& state = State();
  if (!state.lock) return;
  // The lock surfaces go before the lock object.
  state.cover.Hide(state.outputs);
  if (state.locked) ext_session_lock_v1_unlock_and_destroy(state.lock);
  else ext_session_lock_v1_destroy(state.lock);
  state.lock = nullptr;
  state.locked = false;
  wl_display_flush(state.display);
}

// On the way out a lock granted is not given back: a locked session stays
// locked when its lock client ends without an unlock, which is the promise
// that makes ending by a signal safe.
void ReleaseLock() {
  TState& state = State();
  if (state.lockManager) ext_session_lock_manager_v1_destroy(state.lockManager);
  state.lockManager = nullptr;
}

}  // namespace Wayland
