// The model reader of a tree built without Assimp (the Windows cross build:
// Debian has no Assimp for MinGW-w64). from-mesh reports that it is missing.
#include "tools/shapes/mesh_reader.h"

namespace ShapesTool {

bool ModelReaderAvailable() { return false; }

std::optional<Model> ReadModel(const std::string&, std::string& error, std::vector<std::string>&) {
  error = "this drelm-shapes was built without a 3D model reader; from-mesh needs the Linux build, which reads "
          "models with Assimp";
  return std::nullopt;
}

}  // namespace ShapesTool
