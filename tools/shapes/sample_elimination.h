// Thinning candidate points on a surface down to a few that lie evenly apart
// (Yuksel's weighted sample elimination), the last step of sampling a model.
#pragma once
#include <cstddef>
#include <vector>

#include "tools/shapes/geometry.h"

namespace ShapesTool {

// Keeps `keep` of the points so that they lie as evenly apart as the
// candidates allow. area is the extent of the surface the candidates cover
// (0: estimated from their spacing). Returns the indices kept, ascending.
// The same points give the same indices on every compiler and library.
std::vector<size_t> EliminateSamples(const std::vector<V3>& points, size_t keep, double area);

}  // namespace ShapesTool
