// Input files of the tools, read whole. Opened as the saver opens its library
// (without blocking, regular files only), so a pipe or a device is refused
// instead of hanging the tool or feeding it for ever, and a file larger than
// any sane input is refused before a byte of it is read.
#pragma once
#include <cstdint>
#include <string>

#include "saver/library_format.h"

namespace ToolIo {

// The largest input a tool reads: the largest library the saver reads, and
// as text over a million point lines.
constexpr int64_t kMaxInputBytes = Drelmu::kMaxLibraryBytes;

// Reads the whole file at path into bytes. False, with error set to why ("it
// is a folder", "File not found", "I/O error 1117", "it is larger than ..."),
// when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   int64_t max_bytes = kMaxInputBytes);

}  // namespace ToolIo
