// The command line of the Linux screen-saver hosts (XScreenSaver,
// mate-screensaver and the lockers that run XScreenSaver's hacks): where to
// draw (--root, --window-id ID), which library (--shapes FILE), how long to
// rest between frames (--delay MICROSECONDS), whether the frame rate shows
// (--fps, --no-fps), and --help and --version; --wayland runs the saver on a
// Wayland session's outputs with the same options. Each option also takes one
// dash, as the hosts' own hacks do. Reading it is shared code so that both
// builds test it and other front doors with the same options reuse it; only
// the Linux build runs it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/home_path.h"

namespace Drelm::Hack {

// The rest between frames when no --delay is given: the default of the
// frame-rate slider in drelm.xml (which leaves the option out at its
// default), so a laptop draws about 50 frames a second, not 300.
constexpr uint32_t kDefaultDelay = 20000;

struct TOptions {
  bool Root = false;     // --root: XSCREENSAVER_WINDOW's window, else the root
  bool HasWindowId = false;
  unsigned long WindowId = 0;  // --window-id; wins over --root
  std::string Shapes;    // --shapes, "~/" expanded; empty for the library beside the program
  uint32_t Delay = kDefaultDelay;  // microseconds
  bool ShowFps = true;   // --fps (the default) or --no-fps, the last one given
  bool Help = false;     // --help: the usage on stdout, nothing drawn
  bool Version = false;  // --version: the version on stdout, nothing drawn
  bool Wayland = false;  // --wayland: the saver on every output of the session
  uint32_t Idle = 0;     // --idle SECONDS with --wayland: its own idle watch; 0 for none
  bool Lock = false;     // --lock: locks the Wayland session (--wayland implied)
};

// The longest --delay: the signed 32-bit limit.
constexpr uint32_t kLongestDelay = 0x7FFFFFFF;

// The longest --idle: its milliseconds fit the compositors' 32-bit timeout.
constexpr uint32_t kLongestIdle = 4294967;

// True when some argument (after the program's name) is one of the hosts'
// options, so the Windows table of /s and /c does not apply.
bool IsHackCommandLine(const std::vector<std::string>& args);

// True when some argument is --wayland or --lock (or with one dash): the
// command line is the Wayland saver's or the lock's, read by ParseOptions as
// well.
bool IsWaylandCommandLine(const std::vector<std::string>& args);

// Reads args (the program's name first), a leading "~/" of a file against
// home. Returns "" or the error line's text (without the program's name).
// --root and --window-id together are what XScreenSaver's settings give
// their preview: the named window is drawn in. With --help or --version
// nothing else need say where to draw; with --wayland the saver draws on
// every output of the Wayland session itself, so --root and --window-id have
// no place there.
std::string ParseOptions(const std::vector<std::string>& args, TOptions& options,
                         const std::string& home = Rtl::HomeFolder());

// The text --help prints, and a refused line after its error line.
const char* UsageText();
// "drelm VERSION", as --version prints it.
std::string VersionText();

// A window id as the hosts write it: decimal, or hexadecimal after 0x. An X
// resource id has 29 bits and 0 names no window, so anything else (a sign,
// blanks, -1, 2^32) is refused.
bool ParseWindowId(const std::string& text, unsigned long& id);

// The error lines' texts, one place for each.
std::string NotAWindowIdMessage(const std::string& text, const std::string& where);
std::string NoSuchWindowMessage(unsigned long id);
std::string NoOpenGLMessage(const std::string& display);

}  // namespace Drelm::Hack
