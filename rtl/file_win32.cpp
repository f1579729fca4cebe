// Untyped file input on Windows; error numbers are the system's own.
#include <windows.h>

#include "rtl/file.h"
#include "rtl/inout_error.h"
#include "rtl/utf.h"

namespace Rtl {

namespace {
HANDLE H(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

RawFile::~RawFile() {
  if (IsOpen()) ::CloseHandle(H(handle_));
}

int RawFile::OpenRead(const std::string& path) {
  if (path.empty()) return 2;
  HANDLE h = ::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  // Only a file on a disk is a library: a pipe or a device (NUL, CON, a
  // named pipe of the host system under Wine) is one that cannot be opened,
  // as on every other system, rather than an error while reading.
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    return ERROR_ACCESS_DENIED;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return 0;
}

int64_t RawFile::Position() {
  LARGE_INTEGER zero{}, pos{};
  if (!::SetFilePointerEx(H(handle_), zero, &pos, FILE_CURRENT)) throw EInOutError(static_cast<int>(::GetLastError()));
  return pos.QuadPart;
}

int64_t RawFile::Size() {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(H(handle_), &size)) throw EInOutError(static_cast<int>(::GetLastError()));
  return size.QuadPart;
}

size_t RawFile::Read(void* buffer, size_t count) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD want = static_cast<DWORD>(count - done > 0x40000000 ? 0x40000000 : count - done);
    DWORD got = 0;
    if (!::ReadFile(H(handle_), out + done, want, &got, nullptr)) throw EInOutError(static_cast<int>(::GetLastError()));
    if (got == 0) break;
    done += got;
  }
  return done;
}

void RawFile::Close() {
  if (!IsOpen()) return;
  HANDLE h = H(handle_);
  handle_ = kClosed;
  if (!::CloseHandle(h)) throw EInOutError(static_cast<int>(::GetLastError()));
}

}  // namespace Rtl
