// Reading the hosts' options strictly: an unknown option or a bad value is an
// error message rather than a guess, a window id is decimal or 0x hex, not 0
// and within the server's 29-bit range, and a delay is digits only up to the
// signed 32-bit limit, so no sign, blank or overflow gets through.
#include "app/hack_options.h"

#include <cstdio>

namespace Drelm::Hack {

namespace {

// "--root" and "-root" alike: the name without its dashes, or "" for an
// argument that is no option.
std::string OptionName(const std::string& arg) {
  // Strips two dashes or one, so "--root" and "-root" both give "root"; "-", "--" and anything not
  // starting with a dash give "", and "---root" gives "-root", which IsOption then refuses.
  if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) return arg.substr(2);
  if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') return arg.substr(1);
  return "";
}

// Every name here that SetFlag does not take is read by ParseOptions as taking a value, and any
// such name other than window-id, idle and shapes falls into its last branch and is parsed as a
// delay.
bool IsOption(const std::string& name) {
  return name == "root" || name == "window-id" || name == "shapes" || name == "delay" || name == "fps" ||
         name == "no-fps" || name == "help" || name == "version" || name == "wayland" || name == "idle" || name == "lock";
}

// The options that take no value, and what each sets.
bool SetFlag(const std::string& name, TOptions& options) {
  // A later flag overrides an earlier one, so "--fps --no-fps" hides the rate; --lock also sets
  // Wayland, so the Wayland checks in ParseOptions cover it.
  if (name == "root") options.Root = true;
  else if (name == "fps") options.ShowFps = true;
  else if (name == "no-fps") options.ShowFps = false;
  else if (name == "help") options.Help = true;
  else if (name == "version") options.Version = true;
  else if (name == "wayland") options.Wayland = true;
  else if (name == "lock") options.Lock = options.Wayland = true;
  else return false;
  return true;
}

const char kUsage[] =
    "usage: drelm --root | --window-id ID [--shapes FILE] [--delay MICROSECONDS] [--fps | --no-fps]\n"
    "       drelm --wayland [--idle SECONDS] [--shapes FILE] [--delay MICROSECONDS] [--fps | --no-fps]\n"
    "       drelm --lock [--wayland --idle SECONDS] [--shapes FILE] [--delay MICROSECONDS] [--fps | --no-fps]\n"
    "       drelm --help | --version\n"
    "Draws the saver in a window of a screen-saver host (XScreenSaver, mate-screensaver):\n"
    "  --root              the window XSCREENSAVER_WINDOW names, else the root window\n"
    "  --window-id ID      the window ID, decimal or 0x hexadecimal (wins over --root)\n"
    "  --shapes FILE       shape library (default: DRELM2S.DAT beside the program); ~/ is HOME\n"
    "  --delay US          rest between frames in microseconds (default 20000)\n"
    "  --fps, --no-fps     show or hide the frame rate (shown by default)\n"
    "  --wayland           the saver on every output of a Wayland session\n"
    "  --idle SECONDS      with --wayland: show it after that long without input, and again\n"
    "  --lock              lock the Wayland session behind the saver until PAM accepts\n"
    "                      the user's password (with --idle: on each idle time)\n"
    "Each option takes one dash as well. Without arguments drelm runs the demo;\n"
    "/s runs the saver, /c shows the about dialog.\n";

// Digits only, at most max; no sign, no blanks.
bool ParseUnsigned(const std::string& text, int base, uint64_t max, uint64_t& value) {
  // An empty text is refused, so "" never reads as 0; leading zeros are kept, so "007" is 7.
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    // The check runs after every digit, so value never exceeds max before the next multiply; with
    // max at most 0x7FFFFFFF, value * 16 + 15 stays far below 2^64. For max 0x7FFFFFFF,
    // "2147483648" passes up to its last digit, then 2147483648 > max refuses it.
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > max) return false;
  }
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Index 0 is the program's name; one known option is enough here even if others are unknown, and
// ParseOptions then refuses the unknown ones.
bool IsHackCommandLine(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (IsOption(OptionName(args[i]))) return true;
  return false;
}

// Only the names are compared, so one dash counts too; since --lock implies --wayland, either one
// marks the command line as Wayland's.
bool IsWaylandCommandLine(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (OptionName(args[i]) == "wayland" || OptionName(args[i]) == "lock") return true;
  return false;
}

bool ParseWindowId(const std::string& text, unsigned long& id) {
  constexpr uint64_t kLargestXid = 0x1FFFFFFF;
  uint64_t value = 0;
  // "0x" alone is too short to count as hex, so it is read as decimal and fails at 'x'; "0x1F"
  // gives 31, while "0" and "0x0" are refused as naming no window.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!ParseUnsigned(hex ? text.substr(2) : text, hex ? 16 : 10, kLargestXid, value) || value == 0) return false;
  id = static_cast<unsigned long>(value);
  return true;
}

std::string ParseOptions(const std::vector<std::string>& args, TOptions& options, const std::string& home) {
  // Starts from the defaults each call, so nothing from an earlier parse survives.
  options = TOptions{};
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = OptionName(arg);
    if (!IsOption(name)) return "Unknown option " + Quoted(arg);
    if (SetFlag(name, options)) continue;
    // The next argument is taken as the value whatever it looks like: "--shapes --root" names a
    // file called "--root".
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[++i];
    if (name == "window-id") {
      if (!ParseWindowId(value, options.WindowId)) return NotAWindowIdMessage(value, arg);
      options.HasWindowId = true;
    } else if (name == "idle") {
      uint64_t seconds = 0;
      // 4294967 seconds is 4294967000 ms, just under 2^32 - 1 = 4294967295; zero is refused
      // because 0 in Idle means no idle watch.
      if (!ParseUnsigned(value, 10, kLongestIdle, seconds) || seconds == 0)
        return arg + " needs a number of seconds from 1 to " + std::to_string(kLongestIdle) + ", not " +
               Quoted(value);
      options.Idle = static_cast<uint32_t>(seconds);
    } else if (name == "shapes") {
      if (value.empty()) return arg + " needs a file";
      options.Shapes = Rtl::ExpandHome(value, home);
    } else {
      uint64_t delay = 0;
      // Unlike --idle, 0 is accepted here: no rest between frames.
      if (!ParseUnsigned(value, 10, kLongestDelay, delay))
        return arg + " needs a number of microseconds from 0 to " + std::to_string(kLongestDelay) + ", not " +
               Quoted(value);
      options.Delay = static_cast<uint32_t>(delay);
    }
  }
  // --help and --version skip the combination checks, so "--help --root --wayland" still prints
  // the usage.
  if (options.Help || options.Version) return "";
  // Tested before the --wayland check because --lock has set Wayland too, so the error names the
  // option actually given.
  if (options.Lock && (options.Root || options.HasWindowId))
    return "--lock locks a Wayland session; --root and --window-id name X11 windows";
  if (options.Wayland && (options.Root || options.HasWindowId))
    return "--wayland draws on every output; --root and --window-id name X11 windows";
  if (options.Wayland) return "";
  // Reached only without --wayland or --lock, since either of them has already returned.
  if (options.Idle) return "--idle watches a Wayland session; give --wayland too";
  if (!options.Root && !options.HasWindowId) return "--root or --window-id ID says where to draw";
  return "";
}

const char* UsageText() { return kUsage; }

std::string VersionText() { return std::string("drelm ") + DRELM_VERSION_STRING; }

std::string NotAWindowIdMessage(const std::string& text, const std::string& where) {
  return Quoted(text) + " (" + where + ") is not a window id";
}

std::string NoSuchWindowMessage(unsigned long id) {
  char hex[32];
  // 32 bytes hold "0x" and the 16 hex digits of a 64-bit id with room to spare.
  std::snprintf(hex, sizeof hex, "0x%lx", id);
  return "There is no window " + std::string(hex) + " to draw in";
}

std::string NoOpenGLMessage(const std::string& display) {
  return "Can not use OpenGL on the display " + Quoted(display);
}

}  // namespace Drelm::Hack
