// Fuzzes the saver's shape-library loader with arbitrary file contents: it
// must load every complete record, stop at a partial one with error 100, and
// never read or write outside its table.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rtl/inout_error.h"
#include "saver/library_loader.h"

namespace {

const std::string& LibraryPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/drelm-fuzz-loader-" + std::to_string(::getpid()) + ".dat";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(LibraryPath().c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  const size_t whole = size / Drelmu::kShapeRecordSize, partial = size % Drelmu::kShapeRecordSize;
  std::vector<Drelmu::TShape> shapes;
  try {
    if (!Drelmu::LoadShapes(LibraryPath(), shapes)) std::abort();  // the file exists and is regular: it must open
    if (partial) std::abort();  // a partial record must raise
    if (shapes.size() != whole) std::abort();
    if (whole && std::memcmp(shapes.data(), data, size) != 0) std::abort();
  } catch (const Rtl::EInOutError& e) {
    if (!partial || e.ErrorCode != Rtl::kReadBeyondEndOfFile || shapes.size() != whole + 1) std::abort();
    // The partial record holds the remaining bytes, the rest zero-filled.
    const auto* last = reinterpret_cast<const uint8_t*>(&shapes.back());
    if (std::memcmp(last, data + whole * Drelmu::kShapeRecordSize, partial) != 0) std::abort();
    for (size_t k = partial; k < Drelmu::kShapeRecordSize; ++k)
      if (last[k]) std::abort();
  }
  std::remove(LibraryPath().c_str());
  return 0;
}
