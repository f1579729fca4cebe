// The Wayland saver's own idle watch: one notification of so many seconds
// without input on the seat, from ext-idle-notify-v1 where the compositor
// offers it (KDE Plasma 6, newer wlroots), else KDE's older org_kde_kwin_idle
// (sway 1.7 has only this one), else GNOME's idle monitor on the session
// bus (wayland_idle_gnome.cpp). Each tells when the time has passed and
// when input came again; the watch goes on for as long as it is held.
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "wayland/wayland_backend.h"
#include "idle-client-protocol.h"

namespace Wayland {

namespace {

void Idled(void*, ext_idle_notification_v1*) { State().events->Idled(); }
void Resumed(void*, ext_idle_notification_v1*) { State().events->Resumed(); }
const ext_idle_notification_v1_listener kNotificationListener = {Idled, Resumed};

void KdeIdle(void*, org_kde_kwin_idle_timeout*) { State().events->Idled(); }
void KdeResumed(void*, org_kde_kwin_idle_timeout*) { State().events->Resumed(); }
const org_kde_kwin_idle_timeout_listener kKdeTimeoutListener = {KdeIdle, KdeResumed};

}  // namespace

bool BindIdle(const char* interface, uint32_t global) {
  TState& state = State();
  if (!std::strcmp(interface, ext_idle_notifier_v1_interface.name)) {
    state.idle.notifier = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(state.registry, global, &ext_idle_notifier_v1_interface, 1));
    return true;
  }
  if (!std::strcmp(interface, org_kde_kwin_idle_interface.name)) {
    state.idle.kde =
        static_cast<org_kde_kwin_idle*>(wl_registry_bind(state.registry, global, &org_kde_kwin_idle_interface, 1));
    return true;
  }
  return false;
}

std::string WatchIdle(unsigned seconds, int wakeFd) {
  TState& state = State();
  const uint32_t ms = seconds * 1000u;
  if (state.seat.seat && state.idle.notifier) {
    state.idle.notification = ext_idle_notifier_v1_get_idle_notification(state.idle.notifier, ms, state.seat.seat);
    ext_idle_notification_v1_add_listener(state.idle.notification, &kNotificationListener, nullptr);
    state.cover.KeepRunning();
    return "";
  }
  if (state.seat.seat && state.idle.kde) {
    state.idle.kdeTimeout = org_kde_kwin_idle_get_idle_timeout(state.idle.kde, state.seat.seat, ms);
    org_kde_kwin_idle_timeout_add_listener(state.idle.kdeTimeout, &kKdeTimeoutListener, nullptr);
    state.cover.KeepRunning();
    return "";
  }
  std::string error;
  if (WatchGnomeIdle(seconds, wakeFd, error)) {
    state.cover.KeepRunning();
    return "";
  }
  return error.empty() ? "The Wayland compositor has no idle watch for --idle" : error;
}

void ReleaseIdle() {
  TState& state = State();
  ReleaseGnomeIdle();
  if (state.idle.notification) ext_idle_notification_v1_destroy(state.idle.notification);
  if (state.idle.kdeTimeout) org_kde_kwin_idle_timeout_release(state.idle.kdeTimeout);
  if (state.idle.notifier) ext_idle_notifier_v1_destroy(state.idle.notifier);
  if (state.idle.kde) org_kde_kwin_idle_destroy(state.idle.kde);
  state.idle.notification = nullptr;
  state.idle.kdeTimeout = nullptr;
  state.idle.notifier = nullptr;
  state.idle.kde = nullptr;
}

}  // namespace Wayland
