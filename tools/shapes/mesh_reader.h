// Reading 3D model files into a Model (mesh_model.h). Two builds of it exist:
// mesh_reader_assimp.cpp (Assimp reads OBJ, PLY, STL, glTF, 3DS, FBX and
// more; textures are decoded with libpng) and mesh_reader_unavailable.cpp
// for trees without Assimp, such as the Windows cross build, where from-mesh
// says it is not there.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/shapes/mesh_model.h"

namespace ShapesTool {

// False in a build without a model reader; ReadModel then always fails.
bool ModelReaderAvailable();

// The model in the file at path, with every mesh in the frame of the file's
// root. On failure returns nothing and sets error (without the path), for
// example "cannot read the file" or what the reader made of it. notes gets
// what was read with a compromise (a texture that could not be used).
std::optional<Model> ReadModel(const std::string& path, std::string& error, std::vector<std::string>& notes);

}  // namespace ShapesTool
