#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/file.h"
#include "rtl/inout_error.h"

namespace Rtl {

namespace {

// errno in the run time's numbering, so messages read the same on every system.
int ErrorNumber(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case ENOSPC: return 101;
    default: return err;
  }
}

int Fd(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

RawFile::~RawFile() {
  if (IsOpen()) ::close(Fd(handle_));
}

int RawFile::OpenRead(const std::string& path) {
  if (path.empty()) return 2;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorNumber(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return ErrorNumber(err);
  }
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
