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

ext_idle_notification_v1* g_notification = nullptr;
org_kde_kwin_idle_timeout* g_kdeTimeout = nullptr;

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
    state.idleNotifier = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(state.registry, global, &ext_idle_notifier_v1_interface, 1));
    return true;
  }
  if (!std::strcmp(interface, org_kde_kwin_idle_interface.name)) {
    state.kdeIdle =
        static_cast<org_kde_kwin_idle*>(wl_registry_bind(state.registry, global, &org_kde_kwin_idle_interface, 1));
    return true;
  }
  return false;
}

std::string WatchIdle(unsigned seconds) {
  TState& state = State();
  const uint32_t ms = seconds * 1000u;
  if (state.seat && state.idleNotifier) {
    g_notification = ext_idle_notifier_v1_get_idle_notification(state.idleNotifier, ms, state.seat);
    ext_idle_notification_v1_add_listener(g_notification, &kNotificationListener, nullptr);
    state.cover.KeepRunning();
    return "";
  }
  if (state.seat && state.kdeIdle) {
    g_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(state.kdeIdle, state.seat, ms);
    org_kde_kwin_idle_timeout_add_listener(g_kdeTimeout, &kKdeTimeoutListener, nullptr);
    state.cover.KeepRunning();
    return "";
  }
  if (WatchGnomeIdle(seconds)) {
    state.cover.KeepRunning();
    return "";
  }
  return "The Wayland compositor has no idle watch for --idle";
}

void ReleaseIdle() {
  TState& state = State();
  ReleaseGnomeIdle();
  if (g_notification) ext_idle_notification_v1_destroy(g_notification);
  if (g_kdeTimeout) org_kde_kwin_idle_timeout_release(g_kdeTimeout);
  if (state.idleNotifier) ext_idle_notifier_v1_destroy(state.idleNotifier);
  if (state.kdeIdle) org_kde_kwin_idle_destroy(state.kdeIdle);
  g_notification = nullptr;
  g_kdeTimeout = nullptr;
  state.idleNotifier = nullptr;
  state.kdeIdle = nullptr;
}

}  // namespace Wayland
