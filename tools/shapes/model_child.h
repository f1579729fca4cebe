// One model file made into its shape, the step of from-mesh that hands the
// file to Assimp. Assimp can crash, abort or allocate without end on a
// damaged file, in places no check before it reaches, so where the platform
// has processes (model_child_posix.cpp) the model is read and sampled in a
// child process: whatever happens there, from-mesh names the model and goes
// on to exit 1. Elsewhere (model_child_inprocess.cpp) it is read here, as
// before.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "saver/library_format.h"
#include "tools/shapes/mesh_reader.h"
#include "tools/shapes/mesh_sampling.h"

namespace ShapesTool {

// What one model gives: its shape, or the reason it gives none (without the
// path), and the notes of what was read with a compromise. This is all that
// comes back from a child: 360 points and a few lines, never the mesh.
struct ModelShape {
  std::optional<Drelmu::TShape> Shape;
  std::string Error;
  std::vector<std::string> Notes;
};

// The model at path read with reader and sampled with options, in this
// process.
ModelShape ShapeOfModel(ModelReader& reader, const std::string& path, const Options& options);

// The same, apart from this process where the platform allows it: a crash or
// an allocation failure while reading becomes the Error.
ModelShape ShapeOfModelApart(ModelReader& reader, const std::string& path, const Options& options);

}  // namespace ShapesTool
