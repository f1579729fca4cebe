// The model is read in from-mesh's own process on platforms without a child
// process of the kind model_child_posix.cpp uses (the Windows tree, which
// has no model reader anyway).
#include <new>

#include "tools/shapes/model_child.h"

namespace ShapesTool {

ModelShape ShapeOfModelApart(ModelReader& reader, const std::string& path, const Options& options) {
  try {
    return ShapeOfModel(reader, path, options);
  } catch (const std::bad_alloc&) {
    ModelShape failed;
    failed.Error = "out of memory while reading it";
    return failed;
  }
}

}  // namespace ShapesTool
