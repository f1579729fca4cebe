// The POSIX parts of AtomicFile: a temporary file made by mkstemp beside the
// target, fsync before rename(2), and removal of the temporary file when the
// run is ended by a signal, so an interrupted run leaves nothing behind.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "tools/io/atomic_file.h"

namespace ToolIo {

namespace {

// The temporary files in the making, for the signal handler to remove. A
// handler may only use what is async-signal-safe, so the names live in fixed
// buffers.
constexpr int kSlots = 8;
char g_names[kSlots][PATH_MAX + 16];
volatile sig_atomic_t g_used[kSlots];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[sizeof kEndingSignals / sizeof kEndingSignals[0]];

void RemoveTemporariesAndEnd(int sig) {
  for (int k = 0; k < kSlots; ++k)
    if (g_used[k]) ::unlink(g_names[k]);
  for (size_t k = 0; k < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++k)
    if (kEndingSignals[k] == sig) ::sigaction(sig, &g_previous[k], nullptr);
  ::raise(sig);
}

void InstallHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Past the file-size limit a write should fail with EFBIG, which the tool
  // reports, rather than end the process with a cut file.
  ::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  for (size_t k = 0; k < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++k) {
    ::sigaction(kEndingSignals[k], nullptr, &g_previous[k]);
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (g_previous[k].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[k], &action, nullptr);
  }
}

int TakeSlot(const std::string& name) {
  if (name.size() >= sizeof g_names[0]) return -1;
  for (int k = 0; k < kSlots; ++k)
    if (!g_used[k]) {
      ::memcpy(g_names[k], name.c_str(), name.size() + 1);
      g_used[k] = 1;
      return k;
    }
  return -1;
}

void FreeSlot(const std::string& name) {
  for (int k = 0; k < kSlots; ++k)
    if (g_used[k] && name == g_names[k]) g_used[k] = 0;
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string AtomicFile::LastSystemError() const { return std::system_category().message(errno); }

bool AtomicFile::CreateTemporary() {
  InstallHandlersOnce();
  struct stat st {};
  if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(target_.c_str(), &st) == 0) {
    // Writing through a link updates the file it points to, not the link.
    char resolved[PATH_MAX];
    if (S_ISREG(st.st_mode) && ::realpath(target_.c_str(), resolved)) target_ = resolved;
  }
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) {
    error_ = "it is a folder";
    return false;
  }
  int slot = TakeSlot(folder + "." + name + ".XXXXXX");
  if (slot < 0) {
    error_ = std::system_category().message(ENAMETOOLONG);
    return false;
  }
  int fd = ::mkostemp(g_names[slot], O_CLOEXEC);
  if (fd < 0) {
    error_ = LastSystemError();
    g_used[slot] = 0;
    return false;
  }
  temporary_ = g_names[slot];
  // mkstemp makes the file private; the output gets the mode any new file
  // would get.
  ::fchmod(fd, NewFileMode());
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    error_ = LastSystemError();
    ::close(fd);
    RemoveTemporary();
    return false;
  }
  return true;
}

bool AtomicFile::FlushToDisk() {
  if (::fsync(::fileno(stream_)) != 0) {
    error_ = LastSystemError();
    return false;
  }
  return true;
}

bool AtomicFile::RenameOverTarget() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = LastSystemError();
    return false;
  }
  FreeSlot(temporary_);
  // The rename itself lasts once the folder is on the disk too.
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void AtomicFile::RemoveTemporary() {
  ::unlink(temporary_.c_str());
  FreeSlot(temporary_);
  temporary_.clear();
}

}  // namespace ToolIo
