// GNOME's idle time, which mutter gives no Wayland client: the session
// bus's org.gnome.Mutter.IdleMonitor. An idle watch (AddIdleWatch) fires
// each time the session has been so long without input; a user-active watch
// (AddUserActiveWatch), asked for once the idle one has fired, fires once at
// the next input. Mutter sends a watch's WatchFired only to the connection
// that made it, so the connection is held open for as long as the watch.
// Every call is asynchronous with a short time limit, and the wait for the
// first answer ends at once on the front door's wake-up: a monitor that
// never answers, or a signal, does not keep the saver waiting. What ends
// the watch (the bus gone, the monitor gone from it, an answer that never
// came) is told as such, not as the compositor's end.
#include <errno.h>
#include <poll.h>
#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "rtl/clock.h"
#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
// The monitor answers within milliseconds; the bus's own default is 25 s.
constexpr int kAnswerSeconds = 5;
constexpr uint64_t kAnswerUs = kAnswerSeconds * uint64_t{1000000};

const char* const kBusGone = "The session bus went away";
const char* const kMonitorGone = "GNOME's idle monitor went away";

std::string NoAnswer() {
  return "GNOME's idle monitor did not answer within " + std::to_string(kAnswerSeconds) + " seconds";
}

// Why a call's reply is an error: the bus closed under it, the time limit
// passed, or the monitor refused it ("" for that: no monitor to watch with).
std::string WhyNoReply(sd_bus_message* reply) {
  TIdle& idle = State().idle;
  if (!sd_bus_is_open(idle.bus)) return kBusGone;
  const sd_bus_error* error = sd_bus_message_get_error(reply);
  if (sd_bus_error_has_names(error, SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT)) return NoAnswer();
  return "";
}

struct TIdleCall {
  bool answered = false;
  std::string error;
};

int IdleWatchMade(sd_bus_message* reply, void* data, sd_bus_error*) {
  TIdle& idle = State().idle;
  auto* call = static_cast<TIdleCall*>(data);
  call->answered = true;
  if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "u", &idle.gnomeIdleWatch) < 0) {
    idle.gnomeIdleWatch = 0;
    call->error = WhyNoReply(reply);
  }
  return 0;
}

int ActiveWatchMade(sd_bus_message* reply, void*, sd_bus_error*) {
  TIdle& idle = State().idle;
  if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "u", &idle.gnomeActiveWatch) < 0) {
    std::string why = WhyNoReply(reply);
    idle.gnomeLost = why.empty() ? kMonitorGone : why;  // without it the saver would never hide again
  }
  return 0;
}

int WatchFired(sd_bus_message* message, void*, sd_bus_error*) {
  TIdle& idle = State().idle;
  uint32_t id = 0;
  if (sd_bus_message_read(message, "u", &id) < 0 || id == 0) return 0;
  if (id == idle.gnomeIdleWatch) {
    State().events->Idled();
    sd_bus_call_method_async(idle.bus, nullptr, kService, kPath, kInterface, "AddUserActiveWatch", ActiveWatchMade,
                             nullptr, "");
  } else if (id == idle.gnomeActiveWatch) {
    idle.gnomeActiveWatch = 0;
    State().events->Resumed();
  }
  return 0;
}

// Whether the bus itself still answers. A bus that shuts down drops its
// other clients first and tells us of the monitor's name going before it
// closes our connection; only a bus that still answers has lost the
// monitor alone. One round trip, on the way out only.
bool BusAnswers(sd_bus* bus) {
  sd_bus_message* ping = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  int r = sd_bus_message_new_method_call(bus, &ping, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus.Peer", "Ping");
  if (r >= 0) r = sd_bus_call(bus, ping, kAnswerUs, &error, &reply);
  // A bus too slow to answer is still there: the monitor is what went.
  bool answers = r >= 0 || (r == -ETIMEDOUT && sd_bus_is_open(bus));
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(ping);
  return answers && sd_bus_is_open(bus);
}

// The monitor's name lost its owner: mutter went, or its monitor did, or
// the bus is going down.
int OwnerChanged(sd_bus_message* message, void*, sd_bus_error*) {
  TIdle& idle = State().idle;
  const char *name = nullptr, *before = nullptr, *after = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 && after && !*after)
    idle.gnomeLost = BusAnswers(idle.bus) ? kMonitorGone : kBusGone;
  return 0;
}

// sd-bus's own times are on the same monotonic clock.
uint64_t MonotonicUs() { return static_cast<uint64_t>(Rtl::MonotonicUs()); }

// Runs the bus until call is answered, no longer than kAnswerSeconds and
// not past a readable wakeFd. "" once answered, else the line's text.
std::string AwaitAnswer(const TIdleCall& call, int wakeFd) {
  TIdle& idle = State().idle;
  const uint64_t deadline = MonotonicUs() + kAnswerUs;
  for (;;) {
    int r = 0;
    while (!call.answered && (r = sd_bus_process(idle.bus, nullptr)) > 0) {
    }
    if (call.answered) return "";
    if (r < 0 || !sd_bus_is_open(idle.bus)) return kBusGone;
    if (!idle.gnomeLost.empty()) return idle.gnomeLost;
    uint64_t now = MonotonicUs(), until = deadline;
    uint64_t busUntil = 0;
    if (sd_bus_get_timeout(idle.bus, &busUntil) >= 0 && busUntil < until) until = busUntil;
    if (now >= deadline) return NoAnswer();
    pollfd fds[2] = {{sd_bus_get_fd(idle.bus), static_cast<short>(sd_bus_get_events(idle.bus)), 0}, {wakeFd, POLLIN, 0}};
    int ms = until > now ? static_cast<int>((until - now + 999) / 1000) : 0;
    if (poll(fds, 2, ms) > 0 && fds[1].revents) return "The wait for GNOME's idle monitor was cut short";
  }
}

}  // namespace

bool WatchGnomeIdle(unsigned seconds, int wakeFd, std::string& error) {
  TIdle& idle = State().idle;
  error.clear();
  idle.gnomeLost.clear();
  if (sd_bus_open_user(&idle.bus) < 0) {
    idle.bus = nullptr;
    return false;
  }
  sd_bus_set_method_call_timeout(idle.bus, kAnswerUs);
  TIdleCall call;
  bool asked =
      sd_bus_match_signal_async(idle.bus, nullptr, nullptr, kPath, kInterface, "WatchFired", WatchFired, nullptr,
                                nullptr) >= 0 &&
      sd_bus_match_signal_async(idle.bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameOwnerChanged", OwnerChanged, nullptr, nullptr) >= 0 &&
      sd_bus_call_method_async(idle.bus, nullptr, kService, kPath, kInterface, "AddIdleWatch", IdleWatchMade, &call, "t",
                               static_cast<uint64_t>(seconds) * 1000u) >= 0;
  if (asked) error = AwaitAnswer(call, wakeFd);
  bool made = asked && error.empty() && call.error.empty() && idle.gnomeIdleWatch != 0;
  if (error.empty()) error = call.error;
  if (!made) ReleaseGnomeIdle();
  return made;
}

pollfd GnomeIdlePoll() {
  TIdle& idle = State().idle;
  if (!idle.bus) return {-1, 0, 0};
  return {sd_bus_get_fd(idle.bus), static_cast<short>(sd_bus_get_events(idle.bus)), 0};
}

int GnomeIdleWaitMs(int timeoutMs) {
  TIdle& idle = State().idle;
  uint64_t until = 0;
  if (!idle.bus || sd_bus_get_timeout(idle.bus, &until) < 0 || until == UINT64_MAX) return timeoutMs;
  uint64_t now = MonotonicUs();
  int ms = until > now ? static_cast<int>(std::min<uint64_t>((until - now + 999) / 1000, INT32_MAX)) : 0;
  return timeoutMs < 0 || ms < timeoutMs ? ms : timeoutMs;
}

std::string ProcessGnomeIdle() {
  TIdle& idle = State().idle;
  if (!idle.bus) return "";
  int r;
  while ((r = sd_bus_process(idle.bus, nullptr)) > 0) {
  }
  if (r < 0 || !sd_bus_is_open(idle.bus)) return kBusGone;
  return idle.gnomeLost;
}

void ReleaseGnomeIdle() {
  TIdle& idle = State().idle;
  if (idle.bus) sd_bus_flush_close_unref(idle.bus);
  idle.bus = nullptr;
  idle.gnomeIdleWatch = idle.gnomeActiveWatch = 0;
}

}  // namespace Wayland
