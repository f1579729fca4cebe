// A thread that reads the compositor's socket while the front door draws.
// A round of frames over many large outputs can take longer than a burst of
// input needs to fill the socket, and a compositor drops a client it cannot
// write to; reading between two surfaces' frames is not enough where one
// frame alone takes that long (a software rasteriser on a busy machine).
// The thread only reads: libwayland queues what it reads on the surfaces'
// queue, and the main thread dispatches it as before, so every handler still
// runs there. Its reads follow libwayland's protocol for threads that read
// (prepare, poll, read or cancel) on a queue of its own that never holds an
// event; the signals stay the main thread's, so a signal still cuts the
// main thread's waits short.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

// Never destroyed: a failure line may end the process while the thread
// waits on them, and destroying them under a waiter would not return.
std::mutex& g_mutex = *new std::mutex;
std::condition_variable& g_changed = *new std::condition_variable;
bool g_started = false;
bool g_wanted = false;   // the main thread draws: read
bool g_reading = false;  // the thread is between prepare and read or cancel
bool g_quit = false;
bool g_gone = true;      // the thread has ended (or never began)
int g_stop[2] = {-1, -1};
wl_event_queue* g_queue = nullptr;

void DrainStop() {
  char bytes[16];
  while (read(g_stop[0], bytes, sizeof bytes) > 0) {
  }
}

// Reads until the main thread asks it to stop; false once the connection
// failed (the main thread's next dispatch finds that out).
bool ReadUntilStopped(wl_display* display) {
  for (;;) {
    if (wl_display_prepare_read_queue(display, g_queue) != 0) return false;
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {g_stop[0], POLLIN, 0}};
    int ready = poll(fds, 2, -1);
    if (ready > 0 && fds[1].revents) {
      wl_display_cancel_read(display);
      DrainStop();
      return true;
    }
    if (ready > 0 && fds[0].revents) {
      if (wl_display_read_events(display) < 0) return false;
    } else {
      wl_display_cancel_read(display);
    }
  }
}

void Run(wl_display* display) {
  std::unique_lock lock(g_mutex);
  for (;;) {
    g_changed.wait(lock, [] { return g_wanted || g_quit; });
    if (g_quit) break;
    g_reading = true;
    lock.unlock();
    bool going = ReadUntilStopped(display);
    lock.lock();
    g_reading = false;
    g_changed.notify_all();
    if (!going) {
      // The connection failed: nothing more to read; wait to be ended.
      g_changed.wait(lock, [] { return g_quit; });
      break;
    }
  }
  g_gone = true;
  g_changed.notify_all();
}

}  // namespace

void StartReading() {
  std::unique_lock lock(g_mutex);
  if (!g_started) {
    g_started = true;
    if (pipe2(g_stop, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_queue = wl_display_create_queue(State().display);
    g_gone = false;
    g_quit = false;
    // Every signal blocked for the thread, which keeps that mask.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(Run, State().display).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (g_gone) return;
  g_wanted = true;
  g_changed.notify_all();
}

void StopReading() {
  std::unique_lock lock(g_mutex);
  g_wanted = false;
  if (g_reading) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_stop[1], &byte, 1);
  }
  g_changed.wait(lock, [] { return !g_reading; });
}

void EndReading() {
  std::unique_lock lock(g_mutex);
  if (!g_started) return;
  g_wanted = false;
  g_quit = true;
  if (g_reading) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_stop[1], &byte, 1);
  }
  g_changed.notify_all();
  g_changed.wait(lock, [] { return g_gone; });
  if (g_queue) wl_event_queue_destroy(g_queue);
  if (g_stop[0] >= 0) close(g_stop[0]);
  if (g_stop[1] >= 0) close(g_stop[1]);
  g_queue = nullptr;
  g_stop[0] = g_stop[1] = -1;
  g_started = false;
}

}  // namespace Wayland
