// The hack's signal handling (see hack_signals.h). The handlers use only
// async-signal-safe calls; they are installed without SA_RESTART so that a
// blocking call in the drawing phase returns EINTR rather than going on.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "app/hack_signals.h"

namespace Drelm::Hack {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t g_caught = 0;
volatile sig_atomic_t g_tidy_up = 0;  // the drawing runs: leave the end to it
int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_show_asked = 0;
volatile sig_atomic_t g_show_wakes = 0;  // the saver's loop runs: a request wakes it

void DieNow(int signal) {
  ::signal(signal, SIG_DFL);
  // Blocked while its handler runs, it is delivered as the handler returns.
  raise(signal);
}

void OnSignal(int signal) {
  if (!g_tidy_up) return DieNow(signal);
  if (!g_caught) g_caught = signal;
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
  errno = saved;
  // The loop has a second to tidy up; the alarm ends it by the caught
  // signal if it is stuck (the handler is reset, so a second signal does too).
  alarm(1);
}

void OnShowRequest(int) {
  g_show_asked = 1;
  if (!g_show_wakes || g_wake[1] < 0) return;  // no loop waits yet: it looks at the flag when it starts
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
  errno = saved;
}

// Ours is armed only once a signal was caught; any other alarm is a stray one,
// which ends the process as its default does.
void OnAlarm(int) { DieNow(g_caught ? g_caught : SIGALRM); }

void Install(void (*handler)(int), int signal, int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);  // one handler at a time
  sa.sa_flags = flags;
  sigaction(signal, &sa, nullptr);
}

}  // namespace

void EndBySignals() {
  g_tidy_up = 0;
  for (int s : kSignals) Install(OnSignal, s, 0);
}

void TidyUpOnSignals() {
  if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) return;  // stays "end at once"
  Install(OnAlarm, SIGALRM, 0);
  for (int s : kSignals) Install(OnSignal, s, SA_RESETHAND);
  g_tidy_up = 1;
}

void AcceptShowRequests() { Install(OnShowRequest, SIGUSR1, SA_RESTART); }

void WakeOnShowRequests() { g_show_wakes = 1; }

bool TakeShowRequest() {
  if (!g_show_asked) return false;
  g_show_asked = 0;
  return true;
}

int CaughtSignal() { return g_caught; }
int WakeFd() { return g_wake[0]; }

void EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached
}

}  // namespace Drelm::Hack
