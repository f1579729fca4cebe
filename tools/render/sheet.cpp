// Each cell is rendered alone in an offscreen context of the cell's size,
// cleared by the scene's own projection set-up, then copied into the sheet;
// the label's digits are scaled by the cell's aspect so they stay square.
#include "tools/render/sheet.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "digits/gl7seg.h"
#include "saver/frame.h"
#include "saver/scene_gl.h"
#include "tools/render/capture.h"

namespace RenderTool {

namespace {

constexpr float kSceneDistance = 300;  // the saver's: the viewer is 300 units from the centre
// The label: digits this share of the cell's height, a margin of half a digit.
constexpr float kLabelHeight = 0.12f;
constexpr float kDigitCellHeight = 0.9f, kDigitStep = 0.6f;

// The shape as the saver shows it at rest once its trails have settled: every
// star at full strength.
void DrawShape(const Drelmu::TShape& shape) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -kSceneDistance);
  glRotatef(kSheetPitch, 1, 0, 0);
  glRotatef(kSheetYaw, 0, 1, 0);
  // Fade 1: each star at full opacity.
  for (const Drelmu::TShapePoint& p : shape.Points) Drelmu::DrawGlowPoint(p.X, p.Y, p.Z, p.R, p.G, p.B, 1);
  glLoadIdentity();
}

// The number left to right from the upper left corner, on the projection
// matrix as the frame-rate figure is drawn, with square digit cells.
void DrawLabel(size_t number, int width, int height) {
  std::string digits = std::to_string(number);
  float sy = 2 * kLabelHeight / kDigitCellHeight;
  float sx = sy * static_cast<float>(height) / static_cast<float>(width);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glColor4f(1, 0, 0, 1);
  glTranslatef(-1 + sx * 0.55f, 1 - sy * 0.75f, 0);
  glScalef(sx, sy, 1);
  for (char c : digits) {
    gl7Seg::DrawDigit(static_cast<uint8_t>(c - '0'));
    glTranslatef(kDigitStep, 0, 0);
  }
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

SheetLayout ArrangeSheet(size_t shapes, int cell_width, int cell_height, int columns) {
  SheetLayout layout;
  layout.CellWidth = cell_width;
  layout.CellHeight = cell_height;
  if (columns <= 0) columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(shapes)))));
  layout.Columns = static_cast<int>(std::min<size_t>(static_cast<size_t>(columns), std::max<size_t>(shapes, 1)));
  layout.Rows = static_cast<int>((shapes + static_cast<size_t>(layout.Columns) - 1) / static_cast<size_t>(layout.Columns));
  return layout;
}

bool DrawSheet(const std::vector<Drelmu::TShape>& shapes, const SheetLayout& layout, Rgb& sheet) {
  CgWindow::TOffscreenContext context;
  if (!context.Create(layout.CellWidth, layout.CellHeight)) return false;
  Drelmu::SetupSceneGL(layout.CellWidth, layout.CellHeight);
  sheet = {layout.Width(), layout.Height(), {}};
  sheet.Bytes.assign(static_cast<size_t>(sheet.Width) * static_cast<size_t>(sheet.Height) * 3, 0);
  for (size_t k = 0; k < shapes.size(); ++k) {
    // The scene's own set-up clears the cell.
    Drelmu::SetProjectionAndClear(layout.CellWidth, layout.CellHeight);
    DrawShape(shapes[k]);
    DrawLabel(k, layout.CellWidth, layout.CellHeight);
    Rgb cell = Capture(context);
    size_t left = (k % static_cast<size_t>(layout.Columns)) * static_cast<size_t>(layout.CellWidth);
    size_t top = (k / static_cast<size_t>(layout.Columns)) * static_cast<size_t>(layout.CellHeight);
    const size_t row_bytes = static_cast<size_t>(layout.CellWidth) * 3;
    for (int y = 0; y < layout.CellHeight; ++y)
      std::copy_n(&cell.Bytes[static_cast<size_t>(y) * row_bytes], row_bytes,
                  &sheet.Bytes[((top + static_cast<size_t>(y)) * static_cast<size_t>(sheet.Width) + left) * 3]);
  }
  return true;
}

}  // namespace RenderTool
