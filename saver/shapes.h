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

// Reads every record of the library at path into shapes (emptied first).
// False when the file cannot be opened: the library "cannot load", and the
// caller reports CannotLoadMessage(path) as its host does (a box and exit
// code 1 in the saver, a line on standard error in the tools). A failed
// read, a partial last record included (error 100), raises
// Rtl::EInOutError, leaving the records read so far and the partial one.
[[nodiscard]] bool LoadShapes(const std::string& path, std::vector<TShape>& shapes);

// The shape library beside the executable: its folder followed by
// "/DRELM2S.DAT" (C:\Savers/DRELM2S.DAT, C:\/DRELM2S.DAT at a drive's root).
std::string ShapeLibraryPath(const std::string& exePath);

// The message shown for a library that cannot be opened.
std::string CannotLoadMessage(const std::string& path);

}  // namespace Drelmu
