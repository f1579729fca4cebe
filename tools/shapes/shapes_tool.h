// drelm-shapes: makes the shape library Drelm ships, reports on any library
// file, and builds libraries from text.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace ShapesTool {

constexpr int kExitOk = 0;
constexpr int kExitProblem = 1;  // unusable library, unreadable or bad input
constexpr int kExitUsage = 2;

// args without the program name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ShapesTool
