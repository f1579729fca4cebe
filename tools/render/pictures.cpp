// Each picture's seed, rate, frame count and size chosen for what it shows
// (the emblem's first transition with its rays trailing, the galaxy's morph
// into the cube, the turning torus), and fixed, so every run of the list
// draws the same pictures.
#include "tools/render/pictures.h"

namespace RenderTool {

std::vector<PictureJob> ProjectPictures(const std::string& emblem, const std::string& shipped, const std::string& model) {
  // The emblem's first transition, swirl to sunburst, 80 frames in at 40 fps:
  // the rays are out and trailing.
  const std::vector<std::string> emblem_run = {"--shapes", emblem, "--seed", "1", "--fps", "40", "--frames", "80"};
  auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  std::vector<PictureJob> jobs = {
      {"resources/about.bmp", with(emblem_run, {"--size", "256x256"}), true},
      // Drawn at 64 x 64 and averaged down: the stars stay visible, and the
      // frame-rate figure shrinks below a pixel.
      {"resources/mainicon.ico", with(emblem_run, {"--size", "64x64"}), true},
      {"docs/drelm.gif",
       // The galaxy at rest, its morph into the cube, the cube turning.
       {"--shapes", shipped, "--seed", "5", "--fps", "50", "--every", "2", "--frames", "250", "--size", "256x192"},
       false},
      // The torus turning, its trails behind it.
      {"docs/drelm.png", {"--shapes", shipped, "--seed", "2", "--fps", "60", "--frames", "230", "--size", "512x384"},
       false},
      // Every shipped shape at rest, numbered.
      {"docs/sheet.png", {"--shapes", shipped, "--sheet"}, false},
  };
  // The toadstool from-mesh makes of the model in the tests' fixtures.
  if (!model.empty()) jobs.push_back({"docs/from-mesh.png", {"--shapes", model, "--size", "384x288", "--sheet"}, false});
  return jobs;
}

}  // namespace RenderTool
