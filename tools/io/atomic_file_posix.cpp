// The POSIX parts of AtomicFile: a temporary file made by mkstemp beside the
// target (the file a link leads to, live or dangling), named within the
// folder's name limit, fsync before rename(2), and removal of the temporary
// file when the run is ended by a signal, so an interrupted run leaves
// nothing behind. A file replaced keeps what cp would keep of it, writing
// into it: its mode, and its owner and group as far as the caller may set
// them; one the caller may not write is refused, as cp refuses it (root may
// write any).
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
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

// Gives the temporary file fd the old file's owner, group and mode: the
// owner where the caller may give it (root), else the group where the caller
// is in it, and the set-user and set-group bits only with the owner and
// group they were for.
void KeepOwnerGroupAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    mode &= ~mode_t{S_ISUID};
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~mode_t{S_ISGID};
  }
  ::fchmod(fd, mode);
}

// The file a link leads to, through any chain of links, whether it exists
// or not (a dangling link names the file to be made). False, with errno
// set, for a loop of links or one that cannot be read.
bool FollowLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == 40) {  // as many as the system follows itself
      errno = ELOOP;
      return false;
    }
    char to[PATH_MAX];
    ssize_t length = ::readlink(path.c_str(), to, sizeof to);
    if (length < 0) return false;
    if (static_cast<size_t>(length) == sizeof to) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string next(to, static_cast<size_t>(length));
    // A relative link is read from the folder it lies in.
    size_t slash = path.rfind('/');
    if (!next.empty() && next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
}

// The temporary file's name, ".NAME.XXXXXX", kept within the folder's
// longest name by cutting NAME short (mkstemp's random part keeps it apart
// from any other); empty when even that cannot fit.
std::string TemporaryName(const std::string& folder, const std::string& name) {
  long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const size_t fixed = std::string_view(".").size() + std::string_view(".XXXXXX").size();
  if (static_cast<size_t>(longest) <= fixed) return "";
  std::string kept = name.substr(0, std::min(name.size(), static_cast<size_t>(longest) - fixed));
  // Not in the middle of a character of a UTF-8 name.
  if (kept.size() < name.size())
    while (!kept.empty() && (static_cast<unsigned char>(name[kept.size()]) & 0xC0) == 0x80) kept.pop_back();
  return folder + "." + kept + ".XXXXXX";
}

}  // namespace

std::string AtomicFile::LastSystemError() const { return std::system_category().message(errno); }

bool AtomicFile::CreateTemporary() {
  InstallHandlersOnce();
  // Writing through a link updates the file it leads to, not the link, and
  // a dangling link is written through as a live one.
  if (!FollowLinks(target_)) {
    error_ = LastSystemError();
    return false;
  }
  struct stat st {};
  const bool replacing = ::stat(target_.c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  // Renaming over a file needs only the folder's permission; writing into
  // it, as cp does, needs the file's own.
  if (replacing && ::access(target_.c_str(), W_OK) != 0) {
    error_ = LastSystemError();
    return false;
  }
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) {
    error_ = "it is a folder";
    return false;
  }
  std::string temporary = TemporaryName(folder, name);
  int slot = temporary.empty() ? -1 : TakeSlot(temporary);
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
  // would get, or the one of the file it replaces.
  if (replacing) KeepOwnerGroupAndMode(fd, st);
  else ::fchmod(fd, NewFileMode());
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
