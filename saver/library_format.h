// The shape library's format, once for the saver, the tools and the page:
// the record layout, the limits a usable library keeps, the check that says
// what would trouble the saver, and the text form drelm-shapes reads and
// writes. Bytes and streams in, values and reports out; no file is opened
// here (the saver's loader is library_loader.h, the tools' files tools/io).
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Drelmu {

constexpr int kPointsPerShape = 360;

// One point: its place in scene units and its colour, laid out exactly as
// in the file (little-endian two's complement), so records are read
// straight into memory.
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

// The largest library anything reads: 64 MiB, 11650 shapes, which at four
// seconds per shape (a transition and a hold) the saver would take half a
// day to show once. Anything larger is not a shape library but a mistake,
// and reading it would only exhaust the memory.
constexpr int64_t kMaxLibraryBytes = int64_t{64} << 20;

// The longest step the interpolation must survive. Within a step of
// StepFrames frames it computes (target - source) x StepFrame for StepFrame
// up to StepFrames - 1, and that product must stay below 2^31.
constexpr int64_t kMaxStepFrames = 10000;
// The largest coordinate difference that survives a step of kMaxStepFrames:
// 214769, since 214769 x 9999 < 2^31 <= 214770 x 9999.
constexpr int64_t kMaxSafeDifference = ((int64_t{1} << 31) - 1) / (kMaxStepFrames - 1);
// The shortest step in which a difference overflows the interpolation: its
// last frame is the first whose product reaches 2^31.
int64_t FirstOverflowingStep(int64_t difference);
// Text input keeps every coordinate within this, so no two shapes can differ
// by more than kMaxSafeDifference.
constexpr int32_t kMaxTextCoordinate = 100000;
// How far a coordinate may reach and the shape still stay in view.
constexpr int32_t kViewReach = 250;

// "1 byte", "2 bytes": a count and its noun.
std::string Count(int64_t n, const std::string& noun);

// What a library file holds: its complete records and the length of a
// partial last record (0 when there is none).
struct LibraryContents {
  std::vector<TShape> Shapes;
  size_t PartialBytes = 0;
};
// The contents of a library file's bytes.
LibraryContents ParseLibrary(std::string_view bytes);

// Prints the report of `drelm-shapes info` for the contents of the file named
// name; returns true when the saver can use the library.
bool PrintInfo(std::ostream& out, const std::string& name, const LibraryContents& contents);

// Parses shapes from text: one point a line as "x y z r g b" (integers;
// coordinates within +-kMaxTextCoordinate, colours 0 to 255), a blank line
// between shapes, and "#" starting a comment to the end of its line (a
// number too long for any range is out of range, not malformed). A line
// holding only a comment neither ends a shape nor counts as a point. On an
// error, returns nothing and sets error to "<name>:<line>: <what>".
std::optional<std::vector<TShape>> ParseText(std::istream& in, const std::string& name, std::string& error);

// The text ParseText reads back into the same shapes: "x y z r g b" with one
// blank between numbers, one point a line, one empty line between shapes,
// no comments. Spare bytes are not written (nothing reads them, and the text
// has no place for them), so for a library whose spare bytes are 0 the text
// and the library are each other's exact image.
std::string FormatText(const std::vector<TShape>& shapes);

}  // namespace Drelmu
