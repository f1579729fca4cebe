// drelm-shapes' entry: everything is in ShapesTool::Run, which takes the
// arguments and streams and returns the exit code, so the tests drive the tool
// exactly as this does. Memory that runs out ends it with a line and status
// 1, never an abort.
#include <iostream>
#include <new>

#include "tools/shapes/shapes_tool.h"

int main(int argc, char** argv) {
  try {
    return ShapesTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "drelm-shapes: Out of memory\n";
    return ShapesTool::kExitProblem;
  }
}
