// The library's bytes are its records: written from memory as they stand
// (little-endian, as the saver's loader reads them straight into memory),
// and read back whole before the format parses them.
#include "tools/io/library_file.h"

#include <string_view>

#include "tools/io/atomic_file.h"
#include "tools/io/whole_file.h"

namespace ToolIo {

bool WriteLibrary(const std::string& path, const std::vector<Drelmu::TShape>& shapes, std::string& error) {
  // The spare bytes are written as they are in memory: 0 in every shape the
  // tools make.
  std::string_view bytes(reinterpret_cast<const char*>(shapes.data()), shapes.size() * Drelmu::kShapeRecordSize);
  return WriteWholeFile(path, bytes, error);
}

std::optional<Drelmu::LibraryContents> ReadLibrary(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return std::nullopt;
  return Drelmu::ParseLibrary(bytes);
}

}  // namespace ToolIo
