// Shape library files as the tools read and write them: read whole (as every
// tool input is) and parsed by the library's format, written whole or not at
// all.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace ToolIo {

// Writes the shapes back to back, 5760 bytes each, whole or not at all.
// Returns false, with error set to why, when the file cannot be written.
bool WriteLibrary(const std::string& path, const std::vector<Drelmu::TShape>& shapes, std::string& error);

// Nothing, with error set to why, when the file cannot be read.
std::optional<Drelmu::LibraryContents> ReadLibrary(const std::string& path, std::string& error);

}  // namespace ToolIo
