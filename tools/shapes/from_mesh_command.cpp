// from-mesh MODEL... OUT [options]: one shape per model, in the order given.
// Every model is read and turned into its shape before anything is written,
// so one bad model leaves OUT as it was; an OUT that is one of the models, or
// that is named like a model (the output forgotten, the last model taken
// for it), is refused before anything is read. Each model is read apart
// from this process (model_child.h), so a damaged one that crashes Assimp is
// named like any other bad model. A file's leading "~/" is the home folder.
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "rtl/home_path.h"
#include "tools/shapes/commands.h"
#include "tools/shapes/mesh_reader.h"
#include "tools/shapes/mesh_sampling.h"
#include "tools/shapes/model_child.h"
#include "tools/shapes/shapes_tool.h"

namespace ShapesTool {

namespace {

const char kUsage[] =
    "usage: drelm-shapes from-mesh MODEL... OUT [--seed N] [--rotate x90,y-45] [--colours NAME]"
    " [--points surface|vertices]\n";

// An empty string when the options parse, else what was wrong.
std::string ParseOptions(const std::vector<std::string>& args, Options& options,
                         std::vector<std::string>& files) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      files.push_back(Rtl::ExpandHome(arg, Rtl::HomeFolder()));
      continue;
    }
    std::string value;
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else {
      if (i + 1 >= args.size()) return arg + " needs a value";
      value = args[++i];
    }
    if (arg == "--seed") {
      char* end = nullptr;
      unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || value[0] == '-' || *end != '\0' || seed > 4294967295ULL)
        return "bad --seed \"" + value + "\" (want 0 to 4294967295)";
      options.Seed = static_cast<uint32_t>(seed);
    } else if (arg == "--rotate") {
      if (!ParseTurns(value, options.Rotate))
        return "bad --rotate \"" + value + "\" (want turns about x, y or z in degrees from -360 to 360, such as x90 or x-90,y45)";
    } else if (arg == "--colours" || arg == "--colors") {
      if (!IsRamp(value)) {
        std::string names;
        for (const auto& name : RampNames()) names += (names.empty() ? "" : ", ") + name;
        return "unknown --colours \"" + value + "\" (want one of " + names + ")";
      }
      options.Ramp = value;
    } else if (arg == "--points") {
      if (value == "surface") options.Points = PointSource::Surface;
      else if (value == "vertices") options.Points = PointSource::Vertices;
      else return "bad --points \"" + value + "\" (want surface or vertices)";
    } else {
      return "unknown option " + arg;
    }
  }
  if (files.size() < 2) return "from-mesh needs at least one model and the output file";
  return "";
}

// An empty string when OUT may be written, else why not: it is one of the
// models (by another name or through a link too), or it, or the file a link
// of that name leads to, ends like a model the reader reads.
std::string CheckOutput(const std::string& out, const std::vector<std::string>& models, const ModelReader& reader) {
  namespace fs = std::filesystem;
  for (const std::string& model : models) {
    std::error_code ec;
    if (out == model) return "the output \"" + out + "\" is one of the models";
    if (fs::equivalent(out, model, ec)) return "the output \"" + out + "\" is the model \"" + model + "\" (the same file)";
  }
  // The name of the file a link of that name leads to, live or dangling.
  std::vector<fs::path> names = {out};
  fs::path target = out;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  if (target != names.front()) names.push_back(target);
  for (const fs::path& name : names) {
    std::string extension = name.extension().string();
    if (extension.size() < 2 || !reader.ReadsExtension(extension.substr(1))) continue;
    std::string what = "the output \"" + out + "\"";
    if (name != names.front()) what += ", a link to \"" + name.string() + "\",";
    return what + " ends like a 3D model (" + extension + ")";
  }
  return "";
}

}  // namespace

ModelShape ShapeOfModel(ModelReader& reader, const std::string& path, const Options& options) {
  ModelShape result;
  auto model = reader.Read(path, result.Error, result.Notes);
  if (model) result.Shape = ShapeFromModel(*model, options, result.Error, nullptr, &result.Notes);
  return result;
}

int FromMesh(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::vector<std::string> files;
  std::string problem = ParseOptions(args, options, files);
  if (!problem.empty()) {
    err << "drelm-shapes: " << problem << "\n" << kUsage;
    return kExitUsage;
  }
  if (!ModelReaderAvailable()) {
    std::string error;
    std::vector<std::string> notes;
    ModelReader().Read(files[0], error, notes);
    err << "drelm-shapes: " << error << "\n";
    return kExitProblem;
  }
  ModelReader reader;
  const std::string out_path = files.back();
  files.pop_back();
  problem = CheckOutput(out_path, files, reader);
  if (!problem.empty()) {
    err << "drelm-shapes: " << problem << "; it is left as it was (name the shape library last, such as mine.dat)\n"
        << kUsage;
    return kExitUsage;
  }
  std::vector<Drelmu::TShape> shapes;
  for (const std::string& path : files) {
    ModelShape made = ShapeOfModelApart(reader, path, options);
    for (const auto& note : made.Notes) err << path << ": note: " << note << "\n";
    if (!made.Shape) {
      err << path << ": " << (Rtl::HomeUnsetFor(path) ? Rtl::kHomeNotSet : made.Error) << "\n";
      return kExitProblem;
    }
    shapes.push_back(*made.Shape);
  }
  return WriteBuilt(out_path, shapes, out, err);
}

}  // namespace ShapesTool
