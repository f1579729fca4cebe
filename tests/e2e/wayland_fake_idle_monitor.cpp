// A stand-in for GNOME's idle monitor on the tests' own session bus, for
// the ways the saver's GNOME idle watch must end: it owns
// org.gnome.Mutter.IdleMonitor and serves AddIdleWatch, AddUserActiveWatch
// and RemoveWatch at /org/gnome/Mutter/IdleMonitor/Core, answering each
// (answer) or never answering AddIdleWatch (silent). Its watches never
// fire: the tests end it, or its bus, under a saver that waits. Prints
// "ready" once it owns the name and "asked" at each AddIdleWatch.
//   drelm_fake_idle_monitor answer|silent
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>

namespace {

bool g_silent = false;
uint32_t g_lastWatch = 0;

int AddIdleWatch(sd_bus_message* call, void*, sd_bus_error*) {
  std::printf("asked\n");
  std::fflush(stdout);
  if (g_silent) return 1;  // no reply, ever
  return sd_bus_reply_method_return(call, "u", ++g_lastWatch);
}

int AddUserActiveWatch(sd_bus_message* call, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "u", ++g_lastWatch);
}

int RemoveWatch(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, ""); }

const sd_bus_vtable kMonitor[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("AddIdleWatch", "t", "u", AddIdleWatch, 0),
    SD_BUS_METHOD("AddUserActiveWatch", "", "u", AddUserActiveWatch, 0),
    SD_BUS_METHOD("RemoveWatch", "u", "", RemoveWatch, 0),
    SD_BUS_SIGNAL("WatchFired", "u", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "answer") && std::strcmp(argv[1], "silent"))) {
    std::fprintf(stderr, "usage: drelm_fake_idle_monitor answer|silent\n");
    return 2;
  }
  g_silent = !std::strcmp(argv[1], "silent");
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0 ||
      sd_bus_add_object_vtable(bus, nullptr, "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
                               kMonitor, nullptr) < 0 ||
      sd_bus_request_name(bus, "org.gnome.Mutter.IdleMonitor", 0) < 0) {
    std::fprintf(stderr, "drelm_fake_idle_monitor: no session bus to serve on\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    int r = sd_bus_process(bus, nullptr);
    if (r < 0) return 1;  // the bus went
    if (r == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) return 1;
  }
}
