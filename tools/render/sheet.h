// The contact sheet of a library: every shape at rest, drawn by the saver's
// own star and digit code, in a grid read left to right and top down, each
// labelled in its corner with its number (as drelm-shapes info counts, from
// 0) in the red seven-segment digits of the frame-rate figure.
#pragma once
#include <string>
#include <vector>

#include "saver/library_format.h"
#include "tools/render/image.h"

namespace RenderTool {

// The turn every shape is shown at: a little from above and from the side,
// so that depth reads in a still picture.
constexpr float kSheetPitch = 20, kSheetYaw = -30;

struct SheetLayout {
  int Columns = 0, Rows = 0;
  int CellWidth = 0, CellHeight = 0;
  int Width() const { return Columns * CellWidth; }
  int Height() const { return Rows * CellHeight; }
};

// columns 0: about as many columns as rows, a little wider than tall.
SheetLayout ArrangeSheet(size_t shapes, int cell_width, int cell_height, int columns);

// The sheet on an offscreen context of one cell's size. False when no context
// could be created.
bool DrawSheet(const std::vector<Drelmu::TShape>& shapes, const SheetLayout& layout, Rgb& sheet);

}  // namespace RenderTool
