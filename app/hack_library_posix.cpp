// The hosts' runs and the Wayland saver's report a library that cannot be
// used as the saver form does (CannotLoadMessage), with the reason the run
// time gives where it gives one.
#include "app/hack_library.h"

#include <cstdio>

#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "rtl/inout_error.h"
#include "saver/shapes.h"

namespace Drelm::Hack {

void Fail(const std::string& text) {
  std::fprintf(stderr, "drelm: %s\n", text.c_str());
  std::fflush(stderr);
  Rtl::Halt(1);
}

std::vector<Drelmu::TShape> LoadLibrary(const TOptions& options) {
  std::string path = options.Shapes.empty() ? Drelmu::ShapeLibraryPath(Rtl::ParamStr(0)) : options.Shapes;
  try {
    std::vector<Drelmu::TShape> library;
    if (Drelmu::LoadShapes(path, library)) return library;
    Fail(Drelmu::CannotLoadMessage(path));
  } catch (const Rtl::EInOutError& e) {
    Fail(Drelmu::CannotLoadMessage(path) + ": " + e.what());
  }
}

}  // namespace Drelm::Hack
