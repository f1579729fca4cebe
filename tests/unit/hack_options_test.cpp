// The Linux hosts' command line: which arguments make a hack run, window ids
// in decimal or hex within 29 bits with every malformed or overflowing form
// refused, each option read, the named window winning over --root as the
// settings' preview gives both, a library's leading "~/" against the home
// folder, and each refusal one clear line, so a host's typo ends the run
// with a message instead of drawing in the wrong window.
#include <gtest/gtest.h>

#include "app/hack_options.h"

using Drelm::Hack::TOptions;

namespace {

// Builds an argument vector the way main receives it, with the program name "drelm" at index 0 and
// the given arguments after it, so every parser under test sees a whole command line and skips
// index 0.
std::vector<std::string> Line(std::initializer_list<const char*> args) {
  std::vector<std::string> line{"drelm"};
  line.insert(line.end(), args.begin(), args.end());
  return line;
}

// IsHackCommandLine looks only at option names, in any position and with one or two dashes:
// "-window-id" with no value still counts. The Windows-style "/s" and "/c:1234", three dashes, a
// capital letter or a bare word do not.
TEST(HackCommandLine, AnyOfTheHostsOptionsMakesIt) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {Line({}), false},
      {Line({"/s"}), false},
      {Line({"/c:1234"}), false},
      {Line({"--root"}), true},
      {Line({"-root"}), true},
      {Line({"--window-id", "12"}), true},
      {Line({"-window-id"}), true},
      {Line({"--delay", "5", "--root"}), true},  // in any order
      {Line({"-shapes", "x"}), true},
      {Line({"--help"}), true},
      {Line({"-version"}), true},
      {Line({"--no-fps"}), true},
      {Line({"---root"}), false},
      {Line({"--Root"}), false},
      {Line({"root"}), false},
  };
  // Streaming line.back() names the failing case; for the empty line that is "drelm" itself.
  for (const auto& [line, hack] : cases) EXPECT_EQ(Drelm::Hack::IsHackCommandLine(line), hack) << line.back();
}

// Accepted ids are positive and at most 0x1FFFFFFF, which is 536870911 in decimal; "0x1a" and
// "0X1A" both give 26.
TEST(HackWindowId, DecimalOrHexadecimalWithin29Bits) {
  const std::pair<const char*, unsigned long> good[] = {
      {"1", 1}, {"12345", 12345}, {"0x1a", 26}, {"0X1A", 26}, {"0x1FFFFFFF", 0x1FFFFFFF}, {"536870911", 0x1FFFFFFF},
      {"007", 7},  // leading zeros are decimal, not octal
  };
  for (auto [text, expected] : good) {
    unsigned long id = 0;
    EXPECT_TRUE(Drelm::Hack::ParseWindowId(text, id)) << text;
    EXPECT_EQ(id, expected) << text;
  }
  // Each refusal covers one form: zero, a sign, spaces on either side, "0x" with no digits, one
  // past the top (0x20000000 is 536870912), values past 32 and 64 bits, trailing letters, and
  // exponent notation.
  const char* bad[] = {"", "0", "0x0", "-1", "+5", " 5", "5 ", "0x", "0x20000000", "536870912",
                       "4294967296", "18446744073709551615", "99999999999999999999999", "12abc", "0xg", "1e3"};
  for (const char* text : bad) {
    // The id starts at 77, so a parser that wrote a partial value before refusing would fail the
    // check below: on failure the output is left untouched.
    unsigned long id = 77;
    EXPECT_FALSE(Drelm::Hack::ParseWindowId(text, id)) << text;
    EXPECT_EQ(id, 77u) << text;
  }
}

// One TOptions is reused across three calls. The second call expects Root false after the first
// set it, so ParseOptions starts each line from defaults and carries nothing over. An empty
// returned string means success.
TEST(HackOptions, ReadsEveryOption) {
  TOptions o;
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--root"}), o), "");
  EXPECT_TRUE(o.Root);
  EXPECT_FALSE(o.HasWindowId);
  EXPECT_EQ(o.Shapes, "");
  EXPECT_EQ(o.Delay, Drelm::Hack::kDefaultDelay);

  // Single- and double-dash spellings mix freely, and the window id may be hex.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"-delay", "0", "-window-id", "0x400001", "--shapes", "/home/u/mine.dat"}), o), "");
  EXPECT_FALSE(o.Root);
  EXPECT_TRUE(o.HasWindowId);
  EXPECT_EQ(o.WindowId, 0x400001u);
  EXPECT_EQ(o.Shapes, "/home/u/mine.dat");
  EXPECT_EQ(o.Delay, 0u);

  // 2147483647 is the largest delay accepted (2147483648 is refused below). A repeated option
  // overwrites the earlier value.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--root", "--delay", "2147483647", "--delay", "100"}), o), "");
  EXPECT_EQ(o.Delay, 100u);  // the last one counts, as with the hosts' own hacks
}

// xscreensaver-settings starts its preview as HACK --root --window-id ID, in
// either order: the window it names is the pane.
TEST(HackOptions, TheNamedWindowWinsOverRoot) {
  // Both orders are tried; line[1] in the failure message tells which order failed.
  for (const auto& line : {Line({"--root", "--window-id", "0x3a00007"}), Line({"-window-id", "0x3a00007", "-root"})}) {
    TOptions o;
    ASSERT_EQ(Drelm::Hack::ParseOptions(line, o), "") << line[1];
    EXPECT_TRUE(o.HasWindowId);
    EXPECT_EQ(o.WindowId, 0x3a00007u);
  }
}

// Shown is the default, and --fps and --no-fps each override the other, so only the last of them
// decides.
TEST(HackOptions, TheFigureIsShownUnlessTheLastSwitchHidesIt) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {Line({"--root"}), true},
      {Line({"--root", "--no-fps"}), false},
      {Line({"-no-fps", "-root"}), false},
      {Line({"--root", "--fps"}), true},
      {Line({"--root", "--no-fps", "--fps"}), true},
      {Line({"--root", "--fps", "--no-fps"}), false},
  };
  for (const auto& [line, shown] : cases) {
    TOptions o;
    ASSERT_EQ(Drelm::Hack::ParseOptions(line, o), "") << line.back();
    EXPECT_EQ(o.ShowFps, shown) << line.back();
  }
}

// What the settings' file chooser saves ("~/my.dat") reaches the program as
// it was written; only a leading "~/" or a lone "~" is the home folder.
TEST(HackOptions, ALibrarysLeadingTildeIsTheHomeFolder) {
  // Each case gives the --shapes argument, the home folder passed to ParseOptions, and the
  // expected path. Passing the home folder explicitly keeps the result independent of the test
  // run's environment.
  struct Case {
    const char* shapes;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"~/my.dat", "/home/u", "/home/u/my.dat"},
      {"~/shapes/~/my.dat", "/home/u", "/home/u/shapes/~/my.dat"},
      {"~", "/home/u", "/home/u"},
      {"~/my.dat", "/home/u/", "/home/u/my.dat"},
      {"~/my.dat", "/", "/my.dat"},
      {"~/", "/home/u", "/home/u/"},
      {"~user/my.dat", "/home/u", "~user/my.dat"},
      {"~my.dat", "/home/u", "~my.dat"},
      {"/srv/~/my.dat", "/home/u", "/srv/~/my.dat"},
      {"my~.dat", "/home/u", "my~.dat"},
      {"./~/my.dat", "/home/u", "./~/my.dat"},
      {"~/my.dat", "", "~/my.dat"},  // no home folder known: left as it is
  };
  // A home folder with a trailing slash, or "/", gives no doubled slash: "/" with "~/my.dat" gives
  // "/my.dat". An empty home folder leaves the tilde as written.
  for (const Case& c : cases) {
    TOptions o;
    ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--root", "--shapes", c.shapes}), o, c.home), "") << c.shapes;
    EXPECT_EQ(o.Shapes, c.expected) << c.shapes << " with HOME " << c.home;
  }
}

// --help and --version need no window; what else is given is still read.
TEST(HackOptions, HelpAndVersionNeedNoWindow) {
  // After "-version", Help reads false again, because each parse starts from defaults.
  TOptions o;
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--help"}), o), "");
  EXPECT_TRUE(o.Help);
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"-version"}), o), "");
  EXPECT_TRUE(o.Version);
  EXPECT_FALSE(o.Help);
  // Parsing goes on after --help, so a bad value later on the line is still refused.
  EXPECT_EQ(Drelm::Hack::ParseOptions(Line({"--help", "--delay", "x"}), o),
            "--delay needs a number of microseconds from 0 to 2147483647, not \"x\"");
  // rfind with position 0 can only match at the start, so comparing its result with 0 tests that
  // the text starts with "drelm ".
  EXPECT_EQ(Drelm::Hack::VersionText().rfind("drelm ", 0), 0u);
  EXPECT_NE(std::string(Drelm::Hack::UsageText()).find("--no-fps"), std::string::npos);
}

// Each message quotes the raw argument and the option as spelled ("-window-id" keeps its single
// dash). The last case shows that without --help, --version or a Wayland option, a line must say
// where to draw.
TEST(HackOptions, RefusesWithOneClearLine) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {Line({"--window-id"}), "--window-id needs a value"},
      {Line({"--window-id", "-1"}), "\"-1\" (--window-id) is not a window id"},
      {Line({"-window-id", "junk"}), "\"junk\" (-window-id) is not a window id"},
      {Line({"--window-id", "4294967296"}), "\"4294967296\" (--window-id) is not a window id"},
      {Line({"--root", "--delay", "-5"}), "--delay needs a number of microseconds from 0 to 2147483647, not \"-5\""},
      {Line({"--root", "--delay", "2147483648"}), "--delay needs a number of microseconds from 0 to 2147483647, not \"2147483648\""},
      {Line({"--root", "--delay", ""}), "--delay needs a number of microseconds from 0 to 2147483647, not \"\""},
      {Line({"--root", "--delay"}), "--delay needs a value"},
      {Line({"--root", "--shapes", ""}), "--shapes needs a file"},
      {Line({"--root", "--frame-rate"}), "Unknown option \"--frame-rate\""},
      {Line({"--root", "--fps=0"}), "Unknown option \"--fps=0\""},
      {Line({"--root", "/s"}), "Unknown option \"/s\""},
      {Line({"--delay", "5"}), "--root or --window-id ID says where to draw"},
  };
  for (const auto& [line, message] : cases) {
    TOptions o;
    EXPECT_EQ(Drelm::Hack::ParseOptions(line, o), message) << line.back();
  }
}

// Here --wayland or -wayland anywhere on the line selects the Wayland path; --root alone does not.
TEST(WaylandOptions, TheSaverOnTheSessionsOutputsWithTheHacksOptions) {
  const std::pair<std::vector<std::string>, bool> lines[] = {
      {Line({"--wayland"}), true}, {Line({"-wayland"}), true}, {Line({"--delay", "5", "--wayland"}), true},
      {Line({"--root"}), false},   {Line({"--Wayland"}), false}, {Line({"wayland"}), false},
  };
  for (const auto& [line, wayland] : lines) EXPECT_EQ(Drelm::Hack::IsWaylandCommandLine(line), wayland) << line.back();

  TOptions o;
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--wayland"}), o), "");  // needs no window
  EXPECT_TRUE(o.Wayland);
  EXPECT_EQ(o.Delay, Drelm::Hack::kDefaultDelay);
  // Idle reads 0 when --idle is absent, so 0 stands for "not given"; given values run from 1 up to
  // kLongestIdle.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--shapes", "a.dat", "--wayland", "-delay", "0"}), o), "");
  EXPECT_EQ(o.Shapes, "a.dat");
  EXPECT_EQ(o.Delay, 0u);
  EXPECT_EQ(o.Idle, 0u);
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--wayland", "--idle", "300"}), o), "");
  EXPECT_EQ(o.Idle, 300u);
  // 4294967 is the top of the accepted range and equals kLongestIdle; one more is refused below.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"-idle", "4294967", "--wayland"}), o), "");
  EXPECT_EQ(o.Idle, Drelm::Hack::kLongestIdle);

  // A missing --shapes value gets "needs a value", while an empty one (tested earlier) gets "needs
  // a file". --idle without a Wayland option is refused, as is --wayland with any X11 window
  // option.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {Line({"--wayland", "--root"}), "--wayland draws on every output; --root and --window-id name X11 windows"},
      {Line({"--window-id", "5", "--wayland"}), "--wayland draws on every output; --root and --window-id name X11 windows"},
      {Line({"--wayland", "--delay", "x"}), "--delay needs a number of microseconds from 0 to 2147483647, not \"x\""},
      {Line({"--wayland", "--shapes"}), "--shapes needs a value"},
      {Line({"--wayland", "--fullscreen"}), "Unknown option \"--fullscreen\""},
      {Line({"--wayland", "--idle"}), "--idle needs a value"},
      {Line({"--wayland", "--idle", "0"}), "--idle needs a number of seconds from 1 to 4294967, not \"0\""},
      {Line({"--wayland", "--idle", "4294968"}), "--idle needs a number of seconds from 1 to 4294967, not \"4294968\""},
      {Line({"--wayland", "--idle", "5m"}), "--idle needs a number of seconds from 1 to 4294967, not \"5m\""},
      {Line({"--wayland", "--idle", "-1"}), "--idle needs a number of seconds from 1 to 4294967, not \"-1\""},
      {Line({"--root", "--idle", "5"}), "--idle watches a Wayland session; give --wayland too"},
  };
  // The same TOptions is reused; only the refusal text is checked for these lines.
  for (const auto& [line, message] : bad) EXPECT_EQ(Drelm::Hack::ParseOptions(line, o), message) << line.back();
}

// --lock alone counts as a Wayland line and sets both Lock and Wayland, with Idle left at 0.
TEST(WaylandOptions, TheLockImpliesWaylandAndTakesTheSaversOptions) {
  const std::pair<std::vector<std::string>, bool> lines[] = {
      {Line({"--lock"}), true}, {Line({"-lock"}), true}, {Line({"--Lock"}), false}, {Line({"lock"}), false},
  };
  for (const auto& [line, wayland] : lines) EXPECT_EQ(Drelm::Hack::IsWaylandCommandLine(line), wayland) << line.back();

  TOptions o;
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--lock"}), o), "");
  EXPECT_TRUE(o.Lock);
  EXPECT_TRUE(o.Wayland);
  EXPECT_EQ(o.Idle, 0u);
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--wayland", "--idle", "1", "--lock", "--no-fps", "--shapes", "b.dat"}), o),
            "");
  EXPECT_TRUE(o.Lock);
  EXPECT_EQ(o.Idle, 1u);
  EXPECT_FALSE(o.ShowFps);
  EXPECT_EQ(o.Shapes, "b.dat");
  // --idle is accepted here without --wayland because --lock already makes the line a Wayland one.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--idle", "5", "--lock"}), o), "");  // --lock is a Wayland option
  // A fresh parse of --wayland clears Lock, which again shows that options do not carry over
  // between calls.
  ASSERT_EQ(Drelm::Hack::ParseOptions(Line({"--wayland"}), o), "");
  EXPECT_FALSE(o.Lock);

  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {Line({"--lock", "--root"}), "--lock locks a Wayland session; --root and --window-id name X11 windows"},
      {Line({"--window-id", "7", "--lock"}), "--lock locks a Wayland session; --root and --window-id name X11 windows"},
      {Line({"--lock", "--delay", "-1"}), "--delay needs a number of microseconds from 0 to 2147483647, not \"-1\""},
  };
  for (const auto& [line, message] : bad) EXPECT_EQ(Drelm::Hack::ParseOptions(line, o), message) << line.back();
}

// NoSuchWindowMessage shows the id in hex: 12345 is 0x3039. NotAWindowIdMessage uses the same
// wording as the parser's refusal, with the value's source named in the parentheses instead of an
// option.
TEST(HackMessages, NameWhatWentWrong) {
  EXPECT_EQ(Drelm::Hack::NoSuchWindowMessage(12345), "There is no window 0x3039 to draw in");
  EXPECT_EQ(Drelm::Hack::NoOpenGLMessage(":7"), "Can not use OpenGL on the display \":7\"");
  EXPECT_EQ(Drelm::Hack::NotAWindowIdMessage("x", "XSCREENSAVER_WINDOW"), "\"x\" (XSCREENSAVER_WINDOW) is not a window id");
}

}  // namespace
