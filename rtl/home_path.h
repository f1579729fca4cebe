// A file named as a shell user writes it, "~/my.dat", reaches the program
// unexpanded when a host daemon or a settings file passes it on: the hosts'
// settings programs save the home folder as "~". The leading "~/" and a lone
// "~" mean the folder HOME names; "~user" and a "~" anywhere else are names
// of their own and stay as they are.
#pragma once
#include <string>

namespace Rtl {

// path with a leading "~/" or a lone "~" replaced by home; unchanged when home
// is empty (no home folder is known) or the path does not start so.
std::string ExpandHome(const std::string& path, const std::string& home);

// The environment's HOME, or "" when it is not set.
std::string HomeFolder();

// True when path begins in the home folder ("~/", a lone "~") and HOME is
// not set, so it stays as it was: a file of that name that cannot be opened
// is missing for want of HOME, which a message names (kHomeNotSet) rather
// than the file.
bool HomeUnsetFor(const std::string& path);
inline constexpr const char* kHomeNotSet = "HOME is not set";

}  // namespace Rtl
