// Input files of the tools, read whole. Opened as the saver opens its library
// (without blocking, regular files only), so a pipe or a device is refused
// instead of hanging the tool or feeding it for ever, and a file larger than
// any sane input is refused before a byte of it is read.
#pragma once
#include <cstdint>
#include <string>

namespace ToolIo {

// The largest input a tool reads: 64 MiB. That is 11650 shapes, which at
// four seconds per shape (a transition and a hold) the saver would take half
// a day to show once, and as text over a million point lines; anything larger
// is not a shape library but a mistake, and reading it would only exhaust the
// memory.
constexpr int64_t kMaxInputBytes = int64_t{64} << 20;

// Reads the whole file at path into bytes. False, with error set to why ("it
// is a folder", "File not found", "I/O error 1117", "it is larger than ..."),
// when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   int64_t max_bytes = kMaxInputBytes);

}  // namespace ToolIo
