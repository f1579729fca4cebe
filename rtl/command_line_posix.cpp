// The arguments on POSIX systems: the shell's list, with entry 0 replaced by
// the executable's real path from /proc/self/exe (argv[0] only when that
// fails), so that the library beside the program is found through a link too.
#include <limits.h>
#include <unistd.h>

#include "rtl/command_line.h"

namespace Rtl {

namespace {
std::vector<std::string>& Args() {
  static std::vector<std::string> args{""};
  return args;
}

std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}
}  // namespace

// The shell has split the line already; an empty argument counts for
// nothing, as an empty pair of quotes does on Windows.
void SetProcessArguments(int argc, char** argv) {
  auto& args = Args();
  args.assign(1, ExecutablePath());
  if (args[0].empty() && argc > 0) args[0] = argv[0];
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '\0') args.emplace_back(argv[i]);
}

const std::vector<std::string>& Arguments() { return Args(); }

std::string ExtractFileDir(std::string_view path) { return ExtractFileDir(path, "/", '/'); }

}  // namespace Rtl
