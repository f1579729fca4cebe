// The shape library: every shape the scene can show, read once from the file
// beside the executable. The in-memory types have exactly the layout of the
// file, so records are read straight into them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Drelmu {

constexpr int kPointsPerShape = 360;

struct TShapePoint {
  int32_t X, Y, Z;  // scene units, little-endian two's complement
  uint8_t R, G, B;  // intensity v / 256
  uint8_t Spare;    // never read
};

struct TShape {
  TShapePoint Points[kPointsPerShape];
};

static_assert(sizeof(TShapePoint) == 16);
static_assert(offsetof(TShapePoint, X) == 0 && offsetof(TShapePoint, Y) == 4 && offsetof(TShapePoint, Z) == 8);
static_assert(offsetof(TShapePoint, R) == 12 && offsetof(TShapePoint, G) == 13 && offsetof(TShapePoint, B) == 14);
static_assert(offsetof(TShapePoint, Spare) == 15);
static_assert(sizeof(TShape) == 5760);

constexpr size_t kShapeRecordSize = sizeof(TShape);
constexpr const char* kShapeFileName = "DRELM2S.DAT";

// The shapes in file order, and the index of the last one (-1 when there are
// none, 0 before loading).
extern std::vector<TShape> Shapes;
extern int32_t LastShape;

// Reads every record of the library at path into Shapes and sets LastShape.
// A file that cannot be opened is reported with ShowMessage ("Can not load
// the file \"<path>\"") and ends the program with exit code 1. A failed read,
// a partial last record included (error 100), raises Rtl::EInOutError.
void LoadShapes(const std::string& path);

// The same without the box: false, and Shapes empty, when the file cannot be
// opened, so that a caller with nobody to answer a box reports it its own way.
bool ReadShapes(const std::string& path);

// The shape library beside the executable: its folder followed by
// "/DRELM2S.DAT" (C:\Savers/DRELM2S.DAT, C:\/DRELM2S.DAT at a drive's root).
std::string ShapeLibraryPath(const std::string& exePath);

// The message shown for a library that cannot be opened.
std::string CannotLoadMessage(const std::string& path);

}  // namespace Drelmu
