// The hosts' modes' start and end (see hack_host.h). A library that cannot
// be used is reported as the saver form does (CannotLoadMessage), with the
// reason the run time gives where it gives one.
#include "app/hack_host.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "app/hack_signals.h"
#include "rtl/clock.h"
#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "rtl/home_path.h"
#include "rtl/inout_error.h"
#include "saver/library_loader.h"

namespace Drelm::Hack {

namespace {

// A standard descriptor closed at start would be the next one opened (the
// wake pipe, the display's socket), and whatever writes to stderr later
// (EGL's debug log, libwayland's) would write into that: each one closed is
// opened on /dev/null first, as the lowest free descriptor it takes its place.
void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDWR);
}

[[noreturn]] void Run(const std::vector<std::string>& args, TDrawing drawing) {
  OpenStandardDescriptors();
  // Before anything that may block (the library may be a named pipe).
  EndBySignals();
  TOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) Refuse(error);
  if (options.Help) Print(UsageText());
  if (options.Version) Print(VersionText() + "\n");
  int signal = drawing(options, LoadShapeLibrary(options));
  if (signal) EndBySignal(signal);
  // No exit-time clean-up: the mode has let go of what needs letting go,
  // and the display's server frees the rest when the connection closes.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

void Fail(const std::string& text) {
  if (int signal = CaughtSignal()) EndBySignal(signal);
  std::fprintf(stderr, "drelm: %s\n", text.c_str());
  std::fflush(stderr);
  Rtl::Halt(1);
}

void Refuse(const std::string& text) {
  std::fprintf(stderr, "drelm: %s\n%s", text.c_str(), UsageText());
  std::fflush(stderr);
  Rtl::Halt(2);
}

void Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  Rtl::Halt(0);
}

std::vector<Drelmu::TShape> LoadShapeLibrary(const TOptions& options) {
  std::string path = options.Shapes.empty() ? Drelmu::ShapeLibraryPath(Rtl::ParamStr(0)) : options.Shapes;
  try {
    std::vector<Drelmu::TShape> library;
    if (Drelmu::LoadShapes(path, library)) return library;
    // A "~/" left as it was, for want of a home folder to put there.
    bool homeless = Rtl::ExpandHome(path, "/") != path && Rtl::HomeFolder().empty();
    Fail(Drelmu::CannotLoadMessage(path) + (homeless ? ": HOME is not set" : ""));
  } catch (const Rtl::EInOutError& e) {
    Fail(Drelmu::CannotLoadMessage(path) + ": " + e.what());
  } catch (const std::bad_alloc& e) {
    Fail(Drelmu::CannotLoadMessage(path) + ": " +
         (dynamic_cast<const Drelmu::ELibraryTooLarge*>(&e) ? e.what() : "Out of memory"));
  }
}

int64_t Clock() { return Rtl::MonotonicUs(); }

void RunHostMode(const std::vector<std::string>& args, TDrawing drawing) {
  // A failed allocation, wherever it comes from, is one line and status 1
  // like every other failure, never an abort.
  try {
    Run(args, drawing);
  } catch (const std::bad_alloc&) {
    Fail("Out of memory");
  }
}

}  // namespace Drelm::Hack
