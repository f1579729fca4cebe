// The project's pictures and the drelm-render runs that make them: the about
// dialog's picture and the application icon (from the two emblem shapes) and
// the README's animation and still (from the shipped library). Kept in one
// list so that `make pictures` and the test that checks the committed files
// run exactly the same renders.
#pragma once
#include <string>
#include <vector>

namespace Pictures {

struct Job {
  std::string Path;               // relative to the source tree
  std::vector<std::string> Args;  // drelm-render's arguments, without OUT
  bool Resource;                  // committed for the Windows resource script
};

std::vector<Job> ProjectPictures(const std::string& emblem_library, const std::string& shipped_library);

}  // namespace Pictures
