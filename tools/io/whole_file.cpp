// The read goes on to the end rather than stopping at the reported size,
// since some files report 0 and still hold bytes; the limit is checked both
// before and while reading, and a failure is named in words a user acts on
// ("it is a folder") rather than the bare error number.
#include "tools/io/whole_file.h"

#include <filesystem>
#include <new>

#include "rtl/file.h"
#include "rtl/inout_error.h"

namespace ToolIo {

namespace {

// Why a file could not be opened, in words a user acts on: the error number
// alone calls a folder or a pipe "access denied".
std::string WhyNotOpened(const std::string& path, int code) {
  std::error_code ec;
  auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
  if (!ec && std::filesystem::is_directory(status)) return "it is a folder";
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return "it is not a regular file";
  return Rtl::InOutErrorText(code);
}

// size is 0 when the file system did not tell it.
std::string TooLarge(int64_t size, int64_t max_bytes) {
  std::string limit = std::to_string(max_bytes) + " bytes, the most a tool reads";
  if (size > 0) return "it is " + std::to_string(size) + " bytes, more than " + limit;
  return "it holds more than " + limit;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, int64_t max_bytes) {
  bytes.clear();
  Rtl::RawFile file;
  if (int code = file.OpenRead(path)) {
    error = WhyNotOpened(path, code);
    return false;
  }
  try {
    int64_t size = file.Size();
    if (size > max_bytes) {
      error = TooLarge(size, max_bytes);
      return false;
    }
    // Read to the end rather than to the reported length: some files (those
    // of /proc) report 0 and still hold bytes, or fail only when read.
    constexpr size_t kChunk = 1 << 16;
    bytes.reserve(static_cast<size_t>(size));
    for (;;) {
      size_t at = bytes.size();
      bytes.resize(at + kChunk);
      size_t got = file.Read(bytes.data() + at, kChunk);
      bytes.resize(at + got);
      if (static_cast<int64_t>(bytes.size()) > max_bytes) {
        error = TooLarge(0, max_bytes);
        return false;
      }
      if (got < kChunk) break;
    }
    file.Close();
  } catch (const Rtl::EInOutError& e) {
    error = e.what();
    return false;
  } catch (const std::bad_alloc&) {
    error = "Out of memory";
    return false;
  }
  return true;
}

}  // namespace ToolIo
