// The home folder joins the rest of the path with one delimiter, whether or
// not HOME ends in one, so HOME=/ gives "/my.dat" rather than "//my.dat".
#include "rtl/home_path.h"

#include <cstdlib>

namespace Rtl {

std::string ExpandHome(const std::string& path, const std::string& home) {
  if (home.empty() || path.empty() || path[0] != '~') return path;
  if (path.size() > 1 && path[1] != '/') return path;
  std::string base = home;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (path.size() == 1) return base;
  return (base == "/" ? "" : base) + path.substr(1);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

bool HomeUnsetFor(const std::string& path) { return ExpandHome(path, "/") != path && HomeFolder().empty(); }

}  // namespace Rtl
