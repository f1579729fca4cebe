// Untyped file input on POSIX systems, with errno mapped to the run time's
// (Windows) error numbers so that every platform shows the same messages.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/file.h"
#include "rtl/inout_error.h"

namespace Rtl {

namespace {

// errno in the run time's numbering, so messages read the same on every
// system. A number passed through unmapped would collide with the table
// (EIO is 5, "File access denied"), so whatever has no closer match is the
// system's general device error.
int ErrorNumber(int err) {
  switch (err) {
    case ENOENT: return 2;     // ERROR_FILE_NOT_FOUND
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;      // invalid file name
    case EMFILE:
    case ENFILE: return 4;     // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;      // ERROR_ACCESS_DENIED
    case EBADF: return 6;      // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;     // ERROR_NOT_ENOUGH_MEMORY
    case ETXTBSY:
    case EBUSY: return 32;     // ERROR_SHARING_VIOLATION
    case EINVAL: return 87;    // ERROR_INVALID_PARAMETER
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return 101;   // the run time's "Disk full"
    default: return 1117;      // ERROR_IO_DEVICE, EIO among them
  }
}

// What the loader reports for anything but a regular file (a folder, a
// pipe, a device): it cannot be opened, as on Windows.
constexpr int kNotAFile = 5;

int Fd(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

RawFile::~RawFile() {
  if (IsOpen()) ::close(Fd(handle_));
}

int RawFile::OpenRead(const std::string& path) {
  if (path.empty()) return 2;
  // Without blocking: opening a named pipe would otherwise wait for a writer
  // for ever, and a terminal must not become ours. The type is checked on
  // the open file, not on the name, so it cannot change in between.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return ErrorNumber(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return ErrorNumber(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNotAFile;
  }
  // Reads of a regular file wait for the disk as usual.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = fd;
  return 0;
}

int64_t RawFile::Position() {
  off_t pos = ::lseek(Fd(handle_), 0, SEEK_CUR);
  if (pos < 0) throw EInOutError(ErrorNumber(errno));
  return pos;
}

int64_t RawFile::Size() {
  struct stat st {};
  if (::fstat(Fd(handle_), &st) != 0) throw EInOutError(ErrorNumber(errno));
  return st.st_size;
}

size_t RawFile::Read(void* buffer, size_t count) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(Fd(handle_), out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(ErrorNumber(errno));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void RawFile::Close() {
  if (!IsOpen()) return;
  int fd = Fd(handle_);
  handle_ = kClosed;
  if (::close(fd) != 0) throw EInOutError(ErrorNumber(errno));
}

}  // namespace Rtl
