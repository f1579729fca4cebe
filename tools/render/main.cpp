#include <iostream>

#include "saver/shapes.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) {
  std::string shapes = RenderTool::ExecutableDir() + "/" + Drelmu::kShapeFileName;
  return RenderTool::Run(std::vector<std::string>(argv + 1, argv + argc), shapes, std::cout, std::cerr);
}
