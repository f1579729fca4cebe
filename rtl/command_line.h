// The program's arguments. On Windows they are split from the raw command
// line by the run time's rules; on POSIX systems the shell has split them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Rtl {

// Splits a raw command line: arguments are separated by blanks (codes 1 to
// 32); a double-quoted stretch belongs to its argument, blanks included, and
// loses its quotes; a pair of double quotes at the start of an argument is
// skipped, so an empty argument does not count. The first entry is the
// program's own name as written.
std::vector<std::string> SplitCommandLine(std::string_view raw);

// The arguments after the program's name, and the executable's full path.
int ParamCount();
std::string ParamStr(int index);  // 0: the executable's path; "" beyond the last

// Takes the process's arguments (POSIX main); on Windows the raw command line
// is read instead and these are ignored.
void SetProcessArguments(int argc, char** argv);

// Arguments as a list, for code that looks past the first (the Linux hack
// options).
const std::vector<std::string>& Arguments();

// The folder part of a path: the text before the last delimiter, keeping the
// delimiter when it follows a drive colon or another delimiter (C:\ stays C:\).
std::string ExtractFileDir(std::string_view path, std::string_view delimiters, char pathDelim);
// The same with this platform's delimiters.
std::string ExtractFileDir(std::string_view path);

}  // namespace Rtl
