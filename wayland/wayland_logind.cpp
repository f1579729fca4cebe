// logind's Lock signal for the session (`loginctl lock-session`, and what a
// desktop's "lock" key sends): on the system bus, the session this process
// belongs to is asked by its own name ("auto", or XDG_SESSION_ID), and its
// object's Lock signal is told to the front door. Optional: without a
// system bus, or outside a logind session, there is nothing to watch and
// nothing is said. The loop's poll includes its descriptor (LogindPoll).
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <string>

#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";

int SessionLock(sd_bus_message*, void*, sd_bus_error*) {
  State().events->SessionLockAsked();
  return 0;
}

}  // namespace

bool WatchSessionLock() {
  TState& state = State();
  if (state.logind) return true;
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return false;
  const char* id = std::getenv("XDG_SESSION_ID");
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const char* path = nullptr;
  bool watching =
      sd_bus_call_method(bus, kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "GetSession",
                         &error, &reply, "s", id && *id ? id : "auto") >= 0 &&
      sd_bus_message_read(reply, "o", &path) >= 0 && path &&
      sd_bus_match_signal(bus, nullptr, kLogind, path, "org.freedesktop.login1.Session", "Lock", SessionLock,
                          nullptr) >= 0;
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  if (!watching) {
    sd_bus_flush_close_unref(bus);
    return false;
  }
  state.logind = bus;
  return true;
}

pollfd LogindPoll() {
  sd_bus* bus = State().logind;
  if (!bus) return {-1, 0, 0};
  return {sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0};
}

void ProcessLogind() {
  TState& state = State();
  if (!state.logind) return;
  int r;
  while ((r = sd_bus_process(state.logind, nullptr)) > 0) {
  }
  // A system bus that went away takes the watch with it, and nothing else.
  if (r < 0 || !sd_bus_is_open(state.logind)) ReleaseLogind();
}

void ReleaseLogind() {
  TState& state = State();
  if (state.logind) sd_bus_flush_close_unref(state.logind);
  state.logind = nullptr;
}

}  // namespace Wayland
