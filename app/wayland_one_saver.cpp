// The session's one saver (wayland_one_saver.h). A session is the runtime
// folder and the display's name in it, so the mark is a file there, which
// only its user may reach: "drelm-wayland-NAME.lock", held with flock by
// the saver of that display for as long as it lives (the system lets go
// when it ends, however it ends, so a crash leaves no stale hold). The file
// holds the holder's process id, which a second copy sends SIGUSR1: the
// holder took that signal for a request to show before it took the lock,
// so it never ends by it. Between a holder's lock and its id written, a
// second copy reads an empty file: it reads again, for a few seconds at most.
#include "app/wayland_one_saver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/hack_signals.h"

namespace Drelm {

namespace {

// The mark's path, or "" where there is no session to mark: no runtime
// folder, or a connection handed over by descriptor. A display named by its
// path in the runtime folder is the same display as its bare name.
std::string MarkPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (std::getenv("WAYLAND_SOCKET") || !runtime || runtime[0] != '/') return "";
  const char* given = std::getenv("WAYLAND_DISPLAY");
  std::string name = given && *given ? given : "wayland-0";
  const std::string folder = std::string(runtime) + (std::string(runtime).back() == '/' ? "" : "/");
  if (name.rfind(folder, 0) == 0) name.erase(0, folder.size());
  for (char& c : name)
    if (c == '/') c = '_';
  return folder + "drelm-wayland-" + name + ".lock";
}

// The holder's process id as the mark holds it, or 0 while it is not
// written yet.
pid_t HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

bool HandOverToTheSessionsSaver() {
  Hack::AcceptShowRequests();
  const std::string path = MarkPath();
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;  // no mark can be made: nothing to hand over to either
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Held until this process ends: the descriptor stays open.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] int cut = ::ftruncate(fd, 0);
    [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    return false;
  }
  if (errno != EWOULDBLOCK) {
    ::close(fd);
    return false;
  }
  // Held: the holder lives. Ask it to show, once its id is there.
  const timespec pause{0, 10'000'000};
  for (int tries = 0; tries < 300; ++tries) {
    if (const pid_t holder = HolderOf(fd)) {
      ::kill(holder, SIGUSR1);
      break;
    }
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
  return true;
}

}  // namespace Drelm
