// What hack mode and the Wayland saver share of their start: an error is one
// line on stderr and exit code 1 (nobody can answer a box there), and the
// library is the one --shapes names or the one beside the program. POSIX
// only (hack_library_posix.cpp).
#pragma once
#include <string>
#include <vector>

#include "app/hack_options.h"
#include "saver/scene.h"

namespace Drelm::Hack {

// "drelm: text" on stderr, then exit code 1.
[[noreturn]] void Fail(const std::string& text);
// A wrong command line: "drelm: text" and the usage on stderr, exit code 2.
[[noreturn]] void Refuse(const std::string& text);
// What --help or --version asked for, on stdout, then exit code 0.
[[noreturn]] void Print(const std::string& text);

// The library the options name, or Fail with why it cannot be used (a
// library too large to read, or one the memory would not hold, among them).
std::vector<Drelmu::TShape> LoadLibrary(const TOptions& options);

}  // namespace Drelm::Hack
