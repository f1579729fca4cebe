// drelm-render: draws the saver's frames offscreen on a simulated clock and
// writes pictures. See Usage() for the options.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace RenderTool {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // library not loadable, no context, file not written
constexpr int kExitUsage = 2;

// args without the program name; default_shapes is the library beside the
// executable. --help writes the usage to out; everything else goes to err.
int Run(const std::vector<std::string>& args, const std::string& default_shapes, std::ostream& out,
        std::ostream& err);

}  // namespace RenderTool
