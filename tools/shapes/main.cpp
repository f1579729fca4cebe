#include <iostream>

#include "tools/shapes/shapes_tool.h"

int main(int argc, char** argv) {
  return ShapesTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
