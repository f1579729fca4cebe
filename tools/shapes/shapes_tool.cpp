// The command table and the commands that read or write one file: --help or
// --version anywhere prints on stdout and ends with 0, a command with the
// wrong number of arguments prints the usage on stderr with its own exit
// code, every file's leading "~/" is the home folder (a host's settings pass
// it unexpanded; a file that cannot be used for want of HOME says so, as the
// saver does), and a hand-written text of one shape is refused rather than
// written over a library that works.
#include "tools/shapes/shapes_tool.h"

#include <ostream>
#include <sstream>

#include "rtl/home_path.h"
#include "saver/library_format.h"
#include "tools/io/library_file.h"
#include "tools/io/whole_file.h"
#include "tools/shapes/catalogue.h"
#include "tools/shapes/commands.h"

namespace ShapesTool {

namespace {

const char kUsage[] =
    "usage: drelm-shapes make OUT              write the shape library Drelm ships\n"
    "       drelm-shapes make-emblem OUT       write the two shapes the about picture and icon show\n"
    "       drelm-shapes info FILE             report on a library; exit 0 when the saver can use it\n"
    "       drelm-shapes from-text IN OUT      build a library from text: one point a line,\n"
    "                                          \"x y z r g b\", a blank line between shapes, # comments\n"
    "       drelm-shapes to-text FILE OUT      write a library as that text (from-text reads it back)\n"
    "       drelm-shapes cat A B ... OUT       join libraries\n"
    "       drelm-shapes pick FILE 3,1,7 OUT   keep those shapes, in that order (numbers as info prints them)\n"
    "       drelm-shapes from-mesh MODEL... OUT [options]\n"
    "                                          one shape per 3D model (OBJ, PLY, STL, glTF, 3DS, FBX...):\n"
    "         --seed N                         other points from the same model (default 1)\n"
    "         --rotate x90,y-45                turn the model first, about x, y or z in degrees, left to right\n"
    "         --colours NAME                   a ramp from bottom to top instead of the model's colours:\n"
    "                                          rainbow, fire, ice, sunset, forest, ocean, gold, white\n"
    "         --points surface|vertices        spread over the faces (default when there are any) or\n"
    "                                          choose among the vertices (a point cloud)\n"
    "       drelm-shapes --help | --version\n"
    "A file named ~/... is in the home folder.\n";

int Usage(std::ostream& err) {
  err << kUsage;
  return kExitUsage;
}

int Write(const std::string& path, const std::vector<NamedShape>& named, std::ostream& out,
          std::ostream& err) {
  std::vector<Drelmu::TShape> shapes;
  for (const auto& n : named) shapes.push_back(n.Shape);
  std::string why;
  if (!ToolIo::WriteLibrary(path, shapes, why)) return CannotWrite(err, path, why);
  out << path << ": " << shapes.size() << " shapes:";
  for (size_t k = 0; k < named.size(); ++k) out << (k ? ", " : " ") << named[k].Name;
  out << "\n";
  return kExitOk;
}

int Info(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string why;
  auto contents = ToolIo::ReadLibrary(path, why);
  if (!contents) return CannotRead(err, path, why);
  return Drelmu::PrintInfo(out, path, *contents) ? kExitOk : kExitProblem;
}

int FromText(const std::string& in_path, const std::string& out_path, std::ostream& out, std::ostream& err) {
  std::string text, why;
  if (!ToolIo::ReadWholeFile(in_path, text, why)) return CannotRead(err, in_path, why);
  std::istringstream in(text);
  std::string error;
  auto shapes = Drelmu::ParseText(in, in_path, error);
  if (!shapes) {
    err << error << "\n";
    return kExitProblem;
  }
  if (shapes->empty()) {
    err << in_path << ": no shapes\n";
    return kExitProblem;
  }
  // Text is written by hand as a whole library, so one shape is a mistake,
  // and writing it would replace a library that works with one that `info`
  // calls unusable. (A single shape from a model or a pick is a part for
  // cat, and is written.)
  if (Drelmu::TooFewShapes(shapes->size())) {
    err << in_path << ": " << Drelmu::kTooFewShapesText << ", so \"" << out_path << "\" is left as it was\n";
    return kExitProblem;
  }
  return WriteBuilt(out_path, *shapes, out, err);
}

}  // namespace

int CannotRead(std::ostream& err, const std::string& path, const std::string& why) {
  err << "drelm-shapes: cannot read \"" << path << "\": " << (Rtl::HomeUnsetFor(path) ? Rtl::kHomeNotSet : why) << "\n";
  return kExitProblem;
}

int CannotWrite(std::ostream& err, const std::string& path, const std::string& why) {
  err << "drelm-shapes: cannot write \"" << path << "\": " << (Rtl::HomeUnsetFor(path) ? Rtl::kHomeNotSet : why)
      << "\n";
  return kExitProblem;
}

int WriteBuilt(const std::string& path, const std::vector<Drelmu::TShape>& shapes, std::ostream& out,
               std::ostream& err) {
  std::string why;
  if (!ToolIo::WriteLibrary(path, shapes, why)) return CannotWrite(err, path, why);
  out << path << ": " << Drelmu::Count(static_cast<int64_t>(shapes.size()), "shape") << "\n";
  if (Drelmu::TooFewShapes(shapes.size())) {
    err << "warning: " << Drelmu::kTooFewShapesText << "\n";
    return kExitProblem;
  }
  return kExitOk;
}

std::string InHome(const std::string& path) { return Rtl::ExpandHome(path, Rtl::HomeFolder()); }

int Run(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  for (const std::string& arg : given) {
    if (arg == "--help") {
      out << kUsage;
      return kExitOk;
    }
    if (arg == "--version") {
      out << "drelm-shapes " << DRELM_VERSION_STRING << "\n";
      return kExitOk;
    }
  }
  // Every argument after the command names a file, but pick's list;
  // from-mesh reads its own, whose options take values.
  std::vector<std::string> args = given;
  if (!args.empty() && args[0] != "from-mesh")
    for (size_t i = 1; i < args.size(); ++i)
      if (!(args[0] == "pick" && i == 2)) args[i] = InHome(args[i]);
  if (args.size() == 2 && args[0] == "make") return Write(args[1], ShippedShapes(), out, err);
  if (args.size() == 2 && args[0] == "make-emblem") return Write(args[1], EmblemShapes(), out, err);
  if (args.size() == 2 && args[0] == "info") return Info(args[1], out, err);
  if (args.size() == 3 && args[0] == "from-text") return FromText(args[1], args[2], out, err);
  if (args.size() == 3 && args[0] == "to-text") return ToText(args[1], args[2], out, err);
  if (args.size() >= 3 && args[0] == "cat") return Cat({args.begin() + 1, args.end()}, out, err);
  if (args.size() == 4 && args[0] == "pick") return Pick(args[1], args[2], args[3], out, err);
  if (!args.empty() && args[0] == "from-mesh") return FromMesh({args.begin() + 1, args.end()}, out, err);
  return Usage(err);
}

}  // namespace ShapesTool
