// A thread that reads the compositor's socket while the front door draws
// long rounds. A round of frames over many large outputs can take longer
// than a burst of input needs to fill the socket, and a compositor drops a
// client it cannot write to; reading between two surfaces' frames is not
// enough where one frame alone takes that long (a software rasteriser on a
// busy machine). Quick rounds need none of it: the loop's own wait reads
// the socket between them, long before a burst could fill it, so the
// thread is started and woken only for the rounds that follow a long one
// (within a second of it), and a saver whose frames are quick pays nothing
// for it per frame: no hand-over, no wake-up, no system call.
// The thread only reads: libwayland queues what it reads on the surfaces'
// queue, and the main thread dispatches it there, so every handler still
// runs on the main thread. Its reads follow libwayland's protocol for
// threads that read (prepare, poll, read or cancel) on a queue of its own
// that never holds an event; the signals stay the main thread's, so a
// signal still cuts the main thread's waits short.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "rtl/clock.h"
#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

// A round that takes longer than this (two refreshes at 60 Hz) is long:
// the socket is read while the rounds of the next second draw.
constexpr int64_t kQuickRoundUs = 33000;
constexpr int64_t kReadAfterLongRoundUs = 1000000;

// The lock and signal are made with the first use, by the main thread.
TReader& Reader() {
  TReader& r = State().reader;
  if (!r.mutex) {
    r.mutex = new std::mutex;
    r.changed = new std::condition_variable;
  }
  return r;
}

void DrainStop() {
  TReader& r = Reader();
  char bytes[16];
  while (read(r.stop[0], bytes, sizeof bytes) > 0) {
  }
}

// Reads until the main thread asks it to stop; false once the connection
// failed (the main thread's next dispatch finds that out).
bool ReadUntilStopped(wl_display* display) {
  TReader& r = Reader();
  for (;;) {
    if (wl_display_prepare_read_queue(display, r.queue) != 0) return false;
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {r.stop[0], POLLIN, 0}};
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
  TReader& r = Reader();
  std::unique_lock lock(*r.mutex);
  for (;;) {
    r.changed->wait(lock, [&r] { return r.wanted || r.quit; });
    if (r.quit) break;
    r.reading = true;
    lock.unlock();
    bool going = ReadUntilStopped(display);
    lock.lock();
    r.reading = false;
    r.changed->notify_all();
    if (!going) {
      // The connection failed: nothing more to read; wait to be ended.
      r.changed->wait(lock, [&r] { return r.quit; });
      break;
    }
  }
  r.gone = true;
  r.changed->notify_all();
}

}  // namespace

void StartReading() {
  TReader& r = Reader();
  r.roundStartUs = Rtl::MonotonicUs();
  if (!r.longRoundUs || r.roundStartUs - r.longRoundUs > kReadAfterLongRoundUs) return;
  r.engaged = true;
  std::unique_lock lock(*r.mutex);
  if (!r.started) {
    r.started = true;
    if (pipe2(r.stop, O_CLOEXEC | O_NONBLOCK) != 0) return;
    r.queue = wl_display_create_queue(State().display);
    r.gone = false;
    r.quit = false;
    // Every signal blocked for the thread, which keeps that mask.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(Run, State().display).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (r.gone) return;
  r.wanted = true;
  r.changed->notify_all();
}

void StopReading() {
  TReader& r = Reader();
  if (int64_t now = Rtl::MonotonicUs(); now - r.roundStartUs > kQuickRoundUs) r.longRoundUs = now;
  if (!r.engaged) return;
  r.engaged = false;
  std::unique_lock lock(*r.mutex);
  r.wanted = false;
  if (r.reading) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(r.stop[1], &byte, 1);
  }
  r.changed->wait(lock, [&r] { return !r.reading; });
}

void EndReading() {
  TReader& r = Reader();
  std::unique_lock lock(*r.mutex);
  if (!r.started) return;
  r.wanted = false;
  r.quit = true;
  if (r.reading) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(r.stop[1], &byte, 1);
  }
  r.changed->notify_all();
  r.changed->wait(lock, [&r] { return r.gone; });
  if (r.queue) wl_event_queue_destroy(r.queue);
  if (r.stop[0] >= 0) close(r.stop[0]);
  if (r.stop[1] >= 0) close(r.stop[1]);
  r.queue = nullptr;
  r.stop[0] = r.stop[1] = -1;
  r.started = false;
}

}  // namespace Wayland
