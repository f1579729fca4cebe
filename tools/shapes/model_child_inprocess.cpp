// The model is read in from-mesh's own process on platforms without a child
// process of the kind model_child_posix.cpp uses (the Windows tree, which
// has no model reader anyway).
#include "tools/shapes/model_child.h"

namespace ShapesTool {

ModelShape ShapeOfModelApart(ModelReader& reader, const std::string& path, const Options& options) {
  return ShapeOfModel(reader, path, options);
}

}  // namespace ShapesTool
