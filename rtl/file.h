// Untyped file input: open an existing file for reading, ask its position and
// length from the file system, read blocks. Failures after the open raise
// EInOutError with the system's error number (Windows numbering: 2 file not
// found, 3 invalid name, 4 too many files, 5 access denied; 1117 a device
// error such as EIO).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Rtl {

class RawFile {
 public:
  RawFile() = default;
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  ~RawFile();

  // Opens an existing file (path in UTF-8) for reading only, sharing reading
  // and writing with other processes, without waiting. Only a regular file
  // opens: a folder, a pipe or a device gives error 5 at once. Returns 0 or
  // the error number.
  int OpenRead(const std::string& path);
  bool IsOpen() const { return handle_ != kClosed; }

  int64_t Position();
  int64_t Size();
  // Reads up to count bytes; returns how many were read (fewer only at the
  // end of the file).
  size_t Read(void* buffer, size_t count);
  void Close();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
};

}  // namespace Rtl
