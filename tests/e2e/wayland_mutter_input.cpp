// Input for the tests on headless mutter, which takes no virtual devices
// from clients: a remote-desktop session on the session bus
// (org.gnome.Mutter.RemoteDesktop), held open for a whole test, since the
// session ends with the connection that made it. Reads commands, one a
// line, from stdin: "key" presses and releases space, "move DX DY" moves the
// pointer; answers each with "done". Prints "ready" once the session runs.
#include <linux/input-event-codes.h>
#include <systemd/sd-bus.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

bool Call(sd_bus* bus, const std::string& path, const char* method, const char* types, ...) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  va_list args;
  va_start(args, types);
  int r = sd_bus_message_new_method_call(bus, &call, kService, path.c_str(), kSessionInterface, method);
  if (r >= 0) r = sd_bus_message_appendv(call, types, args);
  va_end(args);
  if (r >= 0) r = sd_bus_call(bus, call, 0, &error, &reply);
  if (r < 0) std::fprintf(stderr, "wayland_mutter_input: %s: %s\n", method, error.message ? error.message : strerror(-r));
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return r >= 0;
}

}  // namespace

int main() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return std::fprintf(stderr, "wayland_mutter_input: no session bus\n"), 1;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  const char* path = nullptr;
  if (sd_bus_call_method(bus, kService, "/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                         "CreateSession", &error, &reply, "") < 0 ||
      sd_bus_message_read(reply, "o", &path) < 0)
    return std::fprintf(stderr, "wayland_mutter_input: CreateSession: %s\n", error.message ? error.message : "?"), 1;
  std::string session = path;
  sd_bus_message_unref(reply);
  if (!Call(bus, session, "Start", "")) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    double dx = 0, dy = 0;
    bool ok = false;
    if (!std::strncmp(line, "key", 3)) {
      ok = Call(bus, session, "NotifyKeyboardKeycode", "ub", static_cast<uint32_t>(KEY_SPACE), 1) &&
           Call(bus, session, "NotifyKeyboardKeycode", "ub", static_cast<uint32_t>(KEY_SPACE), 0);
    } else if (std::sscanf(line, "move %lf %lf", &dx, &dy) == 2) {
      ok = Call(bus, session, "NotifyPointerMotionRelative", "dd", dx, dy);
    } else if (!std::strncmp(line, "quit", 4)) {
      break;
    }
    if (ok) std::printf("done %s", line);
    std::fflush(stdout);
  }
  Call(bus, session, "Stop", "");
  sd_bus_flush_close_unref(bus);
  return 0;
}
