// A stand-in for logind on the tests' own bus (given as the system bus by
// DBUS_SYSTEM_BUS_ADDRESS), for `loginctl lock-session` under drelm --lock:
// it owns org.freedesktop.login1, answers Manager.GetSession with one
// session's object, and sends that session's Lock signal for each "lock"
// line read from stdin. Prints "ready" once it owns the name, "asked" at
// each GetSession and "sent" after each signal.
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSession = "/org/freedesktop/login1/session/test";

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

int GetSession(sd_bus_message* call, void*, sd_bus_error*) {
  Say("asked");
  return sd_bus_reply_method_return(call, "o", kSession);
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetSession", "s", "o", GetSession, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_system(&bus) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", kManager,
                               nullptr) < 0 ||
      sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0) {
    std::fprintf(stderr, "drelm_fake_logind: no bus to serve on\n");
    return 1;
  }
  Say("ready");
  char line[64];
  size_t used = 0;
  for (;;) {
    int r;
    while ((r = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (r < 0) return 1;
    pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}, {0, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return 1;
    if (!(fds[1].revents & (POLLIN | POLLHUP))) continue;
    ssize_t got = read(0, line + used, sizeof line - 1 - used);
    if (got <= 0) return 0;
    used += static_cast<size_t>(got);
    line[used] = 0;
    while (char* end = std::strchr(line, '\n')) {
      *end = 0;
      if (!std::strcmp(line, "lock") &&
          sd_bus_emit_signal(bus, kSession, "org.freedesktop.login1.Session", "Lock", "") >= 0) {
        sd_bus_flush(bus);
        Say("sent");
      }
      used -= static_cast<size_t>(end + 1 - line);
      std::memmove(line, end + 1, used + 1);
    }
    if (used == sizeof line - 1) used = 0;
  }
}
