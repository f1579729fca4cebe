// The platform-neutral half of AtomicFile: errors are sticky, so the first
// failure is the one reported; Commit checks the stream's own error flag too
// (libpng and giflib write to it directly), and only a temporary file that
// was flushed, synced and closed without error is renamed over the target.
#include "tools/io/atomic_file.h"

namespace ToolIo {

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& path) {
  Abandon();
  target_ = path;
  error_.clear();
  failed_ = false;
  // Said here for every platform: an empty name has no folder to make the
  // temporary file in and would otherwise be called a folder itself.
  if (path.empty()) {
    error_ = "the file name is empty";
    return false;
  }
  return CreateTemporary();
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (!stream_ || failed_) return false;
  if (size && std::fwrite(data, 1, size, stream_) != size) {
    error_ = LastSystemError();
    failed_ = true;
  }
  return !failed_;
}

bool AtomicFile::Commit() {
  if (!stream_) {
    if (error_.empty()) error_ = "not open";
    return false;
  }
  // A stream a library wrote to directly reports its own failures here.
  if (!failed_ && (std::fflush(stream_) != 0 || std::ferror(stream_))) {
    error_ = LastSystemError();
    failed_ = true;
  }
  if (!failed_ && !FlushToDisk()) failed_ = true;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::fclose(stream) != 0 && !failed_) {
    error_ = LastSystemError();
    failed_ = true;
  }
  if (failed_ || !RenameOverTarget()) {
    RemoveTemporary();
    return false;
  }
  temporary_.clear();
  return true;
}

void AtomicFile::Abandon() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) RemoveTemporary();
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  AtomicFile file;
  bool ok = file.Open(path) && file.Write(bytes) && file.Commit();
  if (!ok) error = file.Error();
  return ok;
}

}  // namespace ToolIo
