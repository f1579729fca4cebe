// drelm-pictures EMBLEM LIBRARY ROOT: renders the project's pictures into
// ROOT (the source tree for `make pictures`).
#include <filesystem>
#include <iostream>

#include "tools/render/pictures.h"
#include "tools/render/render_tool.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: drelm-pictures EMBLEM-LIBRARY SHAPE-LIBRARY ROOT\n";
    return 2;
  }
  for (const Pictures::Job& job : Pictures::ProjectPictures(argv[1], argv[2])) {
    std::filesystem::path out = std::filesystem::path(argv[3]) / job.Path;
    std::filesystem::create_directories(out.parent_path());
    auto args = job.Args;
    args.push_back(out.string());
    std::cerr << "drelm-pictures: " << job.Path << "\n";
    if (int code = RenderTool::Run(args, argv[2], std::cerr)) return code;
  }
  return 0;
}
