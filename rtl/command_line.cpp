// The run time's splitting of a raw command line, kept on every platform so
// the tests can pin it on Linux: blanks are every control character up to the
// space, quotes may open and close inside one argument, a leading "" pair is
// skipped, and the first empty argument ends the list.
#include "rtl/command_line.h"

namespace Rtl {

namespace {

bool IsBlank(char c) { return c >= 1 && c <= ' '; }

// One argument from p on; p ends after it.
std::string NextArgument(std::string_view s, size_t& p) {
  for (;;) {
    while (p < s.size() && IsBlank(s[p])) ++p;
    if (p + 1 < s.size() && s[p] == '"' && s[p + 1] == '"')
      p += 2;
    else
      break;
  }
  std::string arg;
  while (p < s.size() && !IsBlank(s[p]) && s[p] != '\0') {
    if (s[p] == '"') {
      ++p;
      while (p < s.size() && s[p] != '"' && s[p] != '\0') arg += s[p++];
      if (p < s.size() && s[p] == '"') ++p;
    } else {
      arg += s[p++];
    }
  }
  return arg;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view raw) {
  // The raw line ends at a NUL, as the system hands it over.
  if (auto nul = raw.find('\0'); nul != std::string_view::npos) raw = raw.substr(0, nul);
  std::vector<std::string> args;
  size_t p = 0;
  args.push_back(NextArgument(raw, p));  // the program's name, whatever it is
  for (;;) {
    std::string arg = NextArgument(raw, p);
    if (arg.empty()) break;
    args.push_back(std::move(arg));
  }
  return args;
}

int ParamCount() { return static_cast<int>(Arguments().size()) - 1; }

std::string ParamStr(int index) {
  const auto& args = Arguments();
  if (index < 0 || index >= static_cast<int>(args.size())) return {};
  return args[static_cast<size_t>(index)];
}

std::string ExtractFileDir(std::string_view path, std::string_view delimiters, char pathDelim) {
  size_t i = path.find_last_of(delimiters);
  if (i == std::string_view::npos) return {};
  if (i > 0 && path[i] == pathDelim && delimiters.find(path[i - 1]) == std::string_view::npos)
    return std::string(path.substr(0, i));
  return std::string(path.substr(0, i + 1));
}

}  // namespace Rtl
