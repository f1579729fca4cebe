// drelm-render's entry: the library beside the executable is the default, found
// as the saver finds its own, through the run time's executable path.
#include <iostream>

#include "rtl/command_line.h"
#include "saver/shapes.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) {
  Rtl::SetProcessArguments(argc, argv);
  std::string shapes = Drelmu::ShapeLibraryPath(Rtl::ParamStr(0));
  return RenderTool::Run(std::vector<std::string>(argv + 1, argv + argc), shapes, std::cout, std::cerr);
}
