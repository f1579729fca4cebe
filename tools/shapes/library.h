// Shape library files as drelm-shapes sees them: written from shapes,
// inspected for what would trouble the saver, and built from text.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "saver/shapes.h"

namespace ShapesTool {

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

// Writes the shapes back to back, 5760 bytes each, whole or not at all.
// Returns false, with error set to why, when the file cannot be written.
bool WriteLibrary(const std::string& path, const std::vector<Drelmu::TShape>& shapes, std::string& error);

// What a library file holds: its complete records and the length of a
// partial last record (0 when there is none).
struct LibraryContents {
  std::vector<Drelmu::TShape> Shapes;
  size_t PartialBytes = 0;
};
// The contents of a library file's bytes.
LibraryContents ParseLibrary(std::string_view bytes);
// Nothing, with error set to why, when the file cannot be read.
std::optional<LibraryContents> ReadLibrary(const std::string& path, std::string& error);

// Prints the report of `drelm-shapes info` for the contents of the file named
// name; returns true when the saver can use the library.
bool PrintInfo(std::ostream& out, const std::string& name, const LibraryContents& contents);

// Parses shapes from text: one point a line as "x y z r g b" (integers;
// coordinates within +-kMaxTextCoordinate, colours 0 to 255), a blank line
// between shapes, and "#" starting a comment to the end of its line (a
// number too long for any range is out of range, not malformed). A line
// holding only a comment neither ends a shape nor counts as a point. On an
// error, returns nothing and sets error to "<name>:<line>: <what>".
std::optional<std::vector<Drelmu::TShape>> ParseText(std::istream& in, const std::string& name, std::string& error);

// The text ParseText reads back into the same shapes: "x y z r g b" with one
// blank between numbers, one point a line, one empty line between shapes,
// no comments. Spare bytes are not written (nothing reads them, and the text
// has no place for them), so for a library whose spare bytes are 0 the text
// and the library are each other's exact image.
std::string FormatText(const std::vector<Drelmu::TShape>& shapes);

// Writes text to path as it stands, whole or not at all. Returns false, with
// error set to why, when it cannot be written.
bool WriteText(const std::string& path, const std::string& text, std::string& error);

}  // namespace ShapesTool
