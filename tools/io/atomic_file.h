// Output files that are written whole or not at all. The bytes go to a
// temporary file beside the target, which is flushed to the disk and renamed
// over the target only once it is complete: a full disk, an error half-way
// or an interrupted run leaves the old file as it was and no temporary file
// behind. Every tool writes its outputs through this.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace ToolIo {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();

  // Creates the temporary file beside path, so that a folder that is missing
  // or not writable shows before any work is done. A target that exists and
  // is not a regular file (a folder, a device, a pipe) is refused. False,
  // with Error() set, when the file cannot be written.
  bool Open(const std::string& path);
  bool IsOpen() const { return stream_ != nullptr; }

  // The temporary file as a C stream, for libraries that write to one.
  std::FILE* Stream() const { return stream_; }
  // False once any write has failed.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

  // Flushes the temporary file to the disk and renames it over the target.
  // On failure the temporary file is removed and the target stays as it was.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  // What went wrong, for a message ("No space left on device").
  const std::string& Error() const { return error_; }

 private:
  // The platform parts (atomic_file_posix.cpp, atomic_file_win32.cpp).
  bool CreateTemporary();
  bool FlushToDisk();
  bool RenameOverTarget();
  void RemoveTemporary();
  std::string LastSystemError() const;

  std::string target_, temporary_, error_;
  std::FILE* stream_ = nullptr;
  bool failed_ = false;
};

// The whole of bytes as the file at path, through an AtomicFile. False, with
// error set, when it cannot be written.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace ToolIo
