// GNOME's idle time, which mutter gives no Wayland client: the session
// bus's org.gnome.Mutter.IdleMonitor. An idle watch (AddIdleWatch) fires
// each time the session has been so long without input; a user-active watch
// (AddUserActiveWatch), asked for once the idle one has fired, fires once at
// the next input. Mutter sends a watch's WatchFired only to the connection
// that made it, so the connection is held open for as long as the watch.
#include <systemd/sd-bus.h>

#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

sd_bus* g_bus = nullptr;
uint32_t g_idleWatch = 0;
uint32_t g_activeWatch = 0;

int ActiveWatchMade(sd_bus_message* reply, void*, sd_bus_error*) {
  if (!sd_bus_message_is_method_error(reply, nullptr)) sd_bus_message_read(reply, "u", &g_activeWatch);
  return 0;
}

int WatchFired(sd_bus_message* message, void*, sd_bus_error*) {
  uint32_t id = 0;
  if (sd_bus_message_read(message, "u", &id) < 0 || id == 0) return 0;
  if (id == g_idleWatch) {
    State().events->Idled();
    sd_bus_call_method_async(g_bus, nullptr, kService, kPath, kInterface, "AddUserActiveWatch", ActiveWatchMade,
                             nullptr, "");
  } else if (id == g_activeWatch) {
    g_activeWatch = 0;
    State().events->Resumed();
  }
  return 0;
}

}  // namespace

bool WatchGnomeIdle(unsigned seconds) {
  if (sd_bus_open_user(&g_bus) < 0) return false;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  bool made = sd_bus_match_signal(g_bus, nullptr, nullptr, kPath, kInterface, "WatchFired", WatchFired, nullptr) >= 0 &&
              sd_bus_call_method(g_bus, kService, kPath, kInterface, "AddIdleWatch", &error, &reply, "t",
                                 static_cast<uint64_t>(seconds) * 1000u) >= 0 &&
              sd_bus_message_read(reply, "u", &g_idleWatch) >= 0;
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  if (!made) ReleaseGnomeIdle();
  return made;
}

int GnomeIdleFd() { return g_bus ? sd_bus_get_fd(g_bus) : -1; }

bool ProcessGnomeIdle() {
  if (!g_bus) return true;
  int r;
  while ((r = sd_bus_process(g_bus, nullptr)) > 0) {
  }
  // What the handlers asked for (the user-active watch) goes out now.
  return r >= 0 && sd_bus_flush(g_bus) >= 0;
}

void ReleaseGnomeIdle() {
  if (g_bus) sd_bus_flush_close_unref(g_bus);
  g_bus = nullptr;
  g_idleWatch = g_activeWatch = 0;
}

}  // namespace Wayland
