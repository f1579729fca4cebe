// The project's pictures and the drelm-render runs that make them: the about
// dialog's picture and the application icon (from the two emblem shapes) and
// the README's animation, still and sheet (from the shipped library) and the
// picture of a shape made from a model (model_library; none when empty). Kept in one
// list so that `make pictures` and the test that checks the committed files
// run exactly the same renders.
#pragma once
#include <string>
#include <vector>

namespace RenderTool {

struct PictureJob {
  std::string Path;               // relative to the source tree
  std::vector<std::string> Args;  // drelm-render's arguments, without OUT
  bool Resource;                  // committed for the Windows resource script
};

std::vector<PictureJob> ProjectPictures(const std::string& emblem_library, const std::string& shipped_library,
                                 const std::string& model_library = "");

}  // namespace RenderTool
