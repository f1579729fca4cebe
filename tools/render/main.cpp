// drelm-render's entry: the library beside the executable is the default, found
// as the saver finds its own, through the run time's executable path. Memory
// that runs out ends it with a line and status 1, never an abort (the output
// is written whole or not at all, so nothing is left half written).
#include <iostream>
#include <new>

#include "rtl/command_line.h"
#include "saver/library_loader.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) {
  Rtl::SetProcessArguments(argc, argv);
  std::string shapes = Drelmu::ShapeLibraryPath(Rtl::ParamStr(0));
  try {
    return RenderTool::Run(std::vector<std::string>(argv + 1, argv + argc), shapes, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "drelm-render: Out of memory\n";
    return RenderTool::kExitFailure;
  }
}
