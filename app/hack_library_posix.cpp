// The hosts' runs and the Wayland saver's report a library that cannot be
// used as the saver form does (CannotLoadMessage), with the reason the run
// time gives where it gives one.
#include "app/hack_library.h"

#include <cstdio>
#include <new>

#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "rtl/inout_error.h"
#include "saver/library_loader.h"

namespace Drelm::Hack {

void Fail(const std::string& text) {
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

std::vector<Drelmu::TShape> LoadLibrary(const TOptions& options) {
  std::string path = options.Shapes.empty() ? Drelmu::ShapeLibraryPath(Rtl::ParamStr(0)) : options.Shapes;
  try {
    std::vector<Drelmu::TShape> library;
    if (Drelmu::LoadShapes(path, library)) return library;
    Fail(Drelmu::CannotLoadMessage(path));
  } catch (const Rtl::EInOutError& e) {
    Fail(Drelmu::CannotLoadMessage(path) + ": " + e.what());
  } catch (const std::bad_alloc& e) {
    Fail(Drelmu::CannotLoadMessage(path) + ": " +
         (dynamic_cast<const Drelmu::ELibraryTooLarge*>(&e) ? e.what() : "Out of memory"));
  }
}

}  // namespace Drelm::Hack
