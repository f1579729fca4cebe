// The shape library's format, once for the saver, the tools and the page:
// the record layout, the one reading of records (a short last record
// included), the limits a usable library keeps, the check that finds what
// would trouble the saver, and the text form drelm-shapes reads and writes.
// Bytes and streams in, values and findings out; no file is opened here (the
// saver's loader is library_loader.h, the tools' files tools/io). One header,
// split by who links it: the records, the limits and ReadRecords are what
// the saver links (library_format.cpp, drelm_library_format); the checks,
// the reports and the text form (library_report.cpp, library_text.cpp,
// drelm_library_checks) only the tools, the page and the tests do.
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

// The timeline moves the cloud from one shape to another, so a library of
// fewer shapes cannot be shown.
constexpr size_t kFewestShapes = 2;
inline bool TooFewShapes(size_t count) { return count < kFewestShapes; }
// What the tools and the page say of such a library.
constexpr const char* kTooFewShapesText =
    "fewer than two shapes; the saver needs at least two to move from one to another";

// Where a library's records come from: the file the saver's loader opens, or
// bytes already in memory.
class TRecordSource {
 public:
  virtual int64_t Position() = 0;
  virtual int64_t Size() = 0;
  // Reads up to count bytes into into; returns how many it read.
  virtual size_t Read(void* into, size_t count) = 0;

 protected:
  ~TRecordSource() = default;
};

// The one reading of a library's records, for the saver and the tools alike:
// while the position is before the end (both asked afresh before each
// record), a zero-filled record is appended to shapes and read from the
// source. A library whose length is not a whole number of records ends in a
// short last record: the reading stops there, the record stays last in
// shapes, filled as far as the source reached and zero beyond, and its length
// is returned. Nothing is returned when every record came whole. What a short
// record means is the caller's to say: the loader raises it as the read
// beyond the end of the file it is, the tools and the page report it.
std::optional<size_t> ReadRecords(TRecordSource& source, std::vector<TShape>& shapes);

// What a library file holds: its complete records and the length of a
// partial last record (0 when there is none).
struct LibraryContents {
  std::vector<TShape> Shapes;
  size_t PartialBytes = 0;
};
// The contents of a library file's bytes, read by ReadRecords.
LibraryContents ParseLibrary(std::string_view bytes);

// "a partial record of 16 bytes (records are 5760 bytes)": how the tools and
// the page name a short last record.
std::string PartialRecordText(size_t bytes);

// A coordinate whose spread across the library the saver's 32-bit
// interpolation cannot carry through the longest step.
struct TOverflow {
  int Point = 0;
  int Axis = 0;  // 0, 1, 2: x, y, z
  int64_t Difference = 0;
  size_t Low = 0, High = 0;  // the shapes holding its lowest and highest value
};

// What would keep the saver from showing a library, found once; the tools
// print it, the page shows it, each in its own way.
struct LibraryFindings {
  size_t PartialBytes = 0;  // a short last record's length, 0 when none
  bool TooFewShapes = false;
  std::vector<TOverflow> Overflows;  // every one, point by point, x, y, z
  bool Usable() const { return !PartialBytes && !TooFewShapes && Overflows.empty(); }
};
LibraryFindings CheckLibrary(const LibraryContents& contents);

// The findings as `drelm-shapes info` words them, one line each (no newline),
// every line starting "warning: "; past ten overflows, one line counts the
// rest.
std::vector<std::string> Warnings(const LibraryFindings& findings);

// The first line of `drelm-shapes info`: "<name>: 20 complete shapes (115200
// bytes)".
std::string Headline(const std::string& name, const LibraryContents& contents);

// Its last: "usable" or "not usable".
const char* Verdict(bool usable);

// Prints the report of `drelm-shapes info` for the contents of the file named
// name: the headline, each shape, the warnings and the verdict; returns true
// when the saver can use the library.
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
