// Fuzzes the splitting of a raw command line and the folder part of a path:
// no input may make them read outside it, loop, or produce a quote or an
// empty argument where the rules forbid one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rtl/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  auto args = Rtl::SplitCommandLine(raw);
  size_t total = 0;
  for (size_t k = 0; k < args.size(); ++k) {
    total += args[k].size();
    // After the program's name, an argument is never empty, and quotes only
    // group: none is left in any argument.
    if (k > 0 && args[k].empty()) std::abort();
    if (args[k].find('"') != std::string::npos) std::abort();
    std::string dir = Rtl::ExtractFileDir(args[k], "\\:/", '\\');
    if (dir.size() > args[k].size() || args[k].compare(0, dir.size(), dir) != 0) std::abort();
  }
  if (total > size) std::abort();
  std::string dir = Rtl::ExtractFileDir(raw, "\\:/", '\\');
  if (dir.size() > size) std::abort();
  return 0;
}
