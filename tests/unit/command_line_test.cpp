// The run time's command-line rules: splitting a raw Windows line (empty
// quote pairs, quoted stretches, control characters as blanks, the NUL end),
// the mode chosen from the first argument's first two characters, and the
// folder of a path that keeps a root's delimiter, as the library is found.
#include <gtest/gtest.h>

#include "app/modes.h"
#include "rtl/command_line.h"
#include "saver/library_loader.h"

using Drelm::TMode;

namespace {

TEST(SplitCommandLine, SplitsLikeTheRunTime) {
  struct Case {
    std::string raw;
    std::vector<std::string> args;  // after the program's name
  };
  const Case cases[] = {
      {"drelm.scr", {}},
      {"drelm.scr /s", {"/s"}},
      {"\"C:\\Program Files\\drelm.scr\" /c:123", {"/c:123"}},
      {"drelm.scr   /p\t1234 ", {"/p", "1234"}},
      {"drelm.scr \"\"", {}},                      // an empty pair counts for nothing
      {"drelm.scr \"\" /s", {"/s"}},               // ... and the next takes its place
      {"drelm.scr \"\"\"\" /S", {"/S"}},
      {"drelm.scr a\"b c\"d e", {"ab cd", "e"}},   // a quoted stretch keeps its blanks
      {"drelm.scr \"unterminated arg", {"unterminated arg"}},
      {std::string("drelm.scr \x01/s\x1f/c"), {"/s", "/c"}},  // every code up to 32 is a blank
      {std::string("drelm.scr /s\0/c", 15), {"/s"}},         // the line ends at a NUL
  };
  for (const auto& c : cases) {
    auto split = Rtl::SplitCommandLine(c.raw);
    ASSERT_FALSE(split.empty());
    EXPECT_EQ(std::vector<std::string>(split.begin() + 1, split.end()), c.args) << c.raw;
  }
  EXPECT_EQ(Rtl::SplitCommandLine("\"C:\\Program Files\\drelm.scr\" /c")[0], "C:\\Program Files\\drelm.scr");
}

TEST(ChooseMode, FirstTwoCharactersOfTheFirstArgument) {
  const std::pair<const char*, TMode> cases[] = {
      {"/s:123", TMode::Saver}, {"/S", TMode::Saver},        {"/s", TMode::Saver},      {"/Screen", TMode::Saver},
      {"/c", TMode::Configure}, {"/C", TMode::Configure},    {"/c:123", TMode::Configure},
      {"/p", TMode::None},      {"/a", TMode::None},         {"-s", TMode::None},       {"/", TMode::None},
      {"S", TMode::None},       {"\\s", TMode::None},
  };
  for (auto [arg, mode] : cases) EXPECT_EQ(Drelm::ChooseMode(1, arg), mode) << arg;
  EXPECT_EQ(Drelm::ChooseMode(0, ""), TMode::Demo);
  EXPECT_EQ(Drelm::ChooseMode(2, "/c"), TMode::Configure);  // only the first argument counts
  EXPECT_EQ(Drelm::ModeSwitch("/\xe9x"), "/\xe9");            // only ASCII letters are capitalised
  EXPECT_EQ(Drelm::ModeSwitch("ab"), "AB");
}

TEST(ExtractFileDir, KeepsTheDelimiterOfARoot) {
  const std::pair<const char*, const char*> windows[] = {
      {"C:\\Savers\\drelm.scr", "C:\\Savers"}, {"C:\\drelm.scr", "C:\\"}, {"\\\\server\\share", "\\\\server"},
      {"C:drelm.scr", "C:"},                    {"drelm.scr", ""},
  };
  for (auto [path, dir] : windows) EXPECT_EQ(Rtl::ExtractFileDir(path, "\\:", '\\'), dir) << path;
  const std::pair<const char*, const char*> posix[] = {
      {"/usr/lib/drelm/drelm", "/usr/lib/drelm"}, {"/drelm", "/"}, {"drelm", ""}};
  for (auto [path, dir] : posix) EXPECT_EQ(Rtl::ExtractFileDir(path, "/", '/'), dir) << path;
  EXPECT_EQ(Drelmu::ShapeLibraryPath("/opt/x/drelm"), Rtl::ExtractFileDir("/opt/x/drelm") + "/DRELM2S.DAT");
}

}  // namespace
