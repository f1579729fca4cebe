// What the hosts' modes share: hack mode (embedded_x11.cpp) and the Wayland
// saver (wayland_saver.cpp) follow one set of conventions, so one piece
// runs their start and their end and each keeps only its surface, input and
// presentation. An error is one line on stderr and exit code 1 (nobody can
// answer a box there), a wrong command line its line and the usage with 2;
// the library is the one --shapes names or the one beside the program;
// SIGTERM, SIGINT and SIGHUP end the run by that signal (hack_signals.h); a
// failed allocation is a line too, never an abort. POSIX only
// (hack_host_posix.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/hack_options.h"
#include "saver/scene.h"

namespace Drelm::Hack {

// "drelm: text" on stderr, then exit code 1; once a signal has asked for
// the end, the end is that signal's instead (a wait it cut short is no
// failure of its own).
[[noreturn]] void Fail(const std::string& text);
// A wrong command line: "drelm: text" and the usage on stderr, exit code 2.
[[noreturn]] void Refuse(const std::string& text);
// What --help or --version asked for, on stdout, then exit code 0.
[[noreturn]] void Print(const std::string& text);

// The library the options name, or Fail with why it cannot be used (a
// library too large to read, or one the memory would not hold, among them).
std::vector<Drelmu::TShape> LoadShapeLibrary(const TOptions& options);

// The modes' one clock for --delay: the program's monotonic clock
// (rtl/clock.h), in microseconds.
int64_t Clock();

// A mode's own part: draws on its surface from the options read and the
// library loaded, until the end. Returns the signal that asked for the end,
// or 0.
using TDrawing = int (*)(const TOptions& options, std::vector<Drelmu::TShape> library);

// A host's mode from its command line to its end, which is always the
// process's: the signals end it at once from here on (the library may be a
// named pipe, whose open blocks), the options are read (refused, or --help
// and --version printed), the library loaded, then drawing runs; the process
// ends by the signal it returns, else with 0.
[[noreturn]] void RunHostMode(const std::vector<std::string>& args, TDrawing drawing);

}  // namespace Drelm::Hack
