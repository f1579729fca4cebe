// drelm-shapes' entry: everything is in ShapesTool::Run, which takes the
// arguments and streams and returns the exit code, so the tests drive the tool
// exactly as this does.
#include <iostream>

#include "tools/shapes/shapes_tool.h"

int main(int argc, char** argv) {
  return ShapesTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
