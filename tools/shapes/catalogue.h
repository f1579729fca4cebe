// The shapes Drelm ships, in library order, and the two warm shapes the
// about picture and the icon are drawn from.
#pragma once
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace ShapesTool {

struct NamedShape {
  std::string Name;
  Drelmu::TShape Shape;
};

// Shape 0 is what the saver shows, unturned, for its first two seconds.
std::vector<NamedShape> ShippedShapes();

// A glowing swirl of gold and orange and a sunburst in the same colours; the
// saver's first transition (0 to 1) runs between them.
std::vector<NamedShape> EmblemShapes();

}  // namespace ShapesTool
