// drelm-pictures EMBLEM LIBRARY ROOT [MODEL]: renders the project's pictures
// into ROOT (the source tree for `make pictures`); with MODEL, also the
// picture of the shape drelm-shapes from-mesh makes of it.
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tools/render/pictures.h"
#include "tools/render/render_tool.h"
#include "tools/shapes/shapes_tool.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: drelm-pictures EMBLEM-LIBRARY SHAPE-LIBRARY ROOT [MODEL]\n";
    return 2;
  }
  std::string model_library;
  if (argc == 5) {
    // One shape is all the picture needs; from-mesh warns that the saver
    // wants two, which is no failure here.
    model_library = (std::filesystem::temp_directory_path() / "drelm-pictures-model.dat").string();
    std::ostringstream out, err;
    int code = ShapesTool::Run({"from-mesh", argv[4], model_library}, out, err);
    if (code != ShapesTool::kExitOk && !(code == ShapesTool::kExitProblem && std::filesystem::exists(model_library))) {
      std::cerr << err.str();
      return code;
    }
  }
  for (const RenderTool::PictureJob& job : RenderTool::ProjectPictures(argv[1], argv[2], model_library)) {
    std::filesystem::path out = std::filesystem::path(argv[3]) / job.Path;
    std::filesystem::create_directories(out.parent_path());
    auto args = job.Args;
    args.push_back(out.string());
    std::cerr << "drelm-pictures: " << job.Path << "\n";
    if (int code = RenderTool::Run(args, argv[2], std::cerr, std::cerr)) return code;
  }
  if (!model_library.empty()) std::filesystem::remove(model_library);
  return 0;
}
