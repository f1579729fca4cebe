// The arguments on Windows, split once from GetCommandLineW by the run time's
// rules; entry 0 is the module's full path from GetModuleFileNameW, grown past
// MAX_PATH as needed, since the command line may name the program any way.
#include <windows.h>

#include "rtl/command_line.h"
#include "rtl/utf.h"

namespace Rtl {

namespace {
std::string ModuleFileName() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n < buf.size()) return WideToUtf8(buf.substr(0, n));
    buf.resize(buf.size() * 2);
  }
}
}  // namespace

void SetProcessArguments(int, char**) {}

// Split from the raw command line; entry 0 is the module's full path.
const std::vector<std::string>& Arguments() {
  static const std::vector<std::string> args = [] {
    auto split = SplitCommandLine(WideToUtf8(::GetCommandLineW()));
    split[0] = ModuleFileName();
    return split;
  }();
  return args;
}

std::string ExtractFileDir(std::string_view path) { return ExtractFileDir(path, "\\:", '\\'); }

}  // namespace Rtl
