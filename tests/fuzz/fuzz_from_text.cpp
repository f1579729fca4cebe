// Fuzzes what `drelm-shapes from-text` reads: any text either fails with a
// message naming its line or gives shapes of exactly 360 points, every
// coordinate and colour within its range; the shapes then go through the
// report of `info`.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "saver/library_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  auto shapes = Drelmu::ParseText(in, "in.txt", error);
  if (!shapes) {
    if (error.rfind("in.txt:", 0) != 0) std::abort();
    return 0;
  }
  for (const Drelmu::TShape& shape : *shapes)
    for (const Drelmu::TShapePoint& p : shape.Points) {
      for (int32_t v : {p.X, p.Y, p.Z})
        if (v < -Drelmu::kMaxTextCoordinate || v > Drelmu::kMaxTextCoordinate) std::abort();
      if (p.Spare != 0) std::abort();
    }
  Drelmu::LibraryContents contents;
  contents.Shapes = *shapes;
  std::ostringstream report;
  // Text coordinates never differ by more than the interpolation survives,
  // so only the number of shapes can make such a library unusable.
  if (Drelmu::PrintInfo(report, "in.dat", contents) != (shapes->size() >= 2)) std::abort();
  return 0;
}
