// What the tools and the page say of a library's bytes: its records, a
// short last record's length, and the check of what would keep the saver
// from showing it, worded for drelm-shapes info and the page. The overflow
// check takes, for every point and axis, the lowest and highest value
// across all shapes (any two may follow each other) and names the first
// step length at which the saver's 32-bit interpolation would wrap. The
// saver links none of it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <set>

#include "saver/library_format.h"

namespace Drelmu {

std::string Count(int64_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

int64_t FirstOverflowingStep(int64_t difference) {
  if (difference <= 0) return 0;
  int64_t first_frame = ((int64_t{1} << 31) + difference - 1) / difference;
  return first_frame + 1;
}

namespace {

class TBytesSource final : public TRecordSource {
 public:
  explicit TBytesSource(std::string_view bytes) : bytes_(bytes) {}
  int64_t Position() override { return static_cast<int64_t>(at_); }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  size_t Read(void* into, size_t count) override {
    size_t n = std::min(count, bytes_.size() - at_);
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

LibraryContents ParseLibrary(std::string_view bytes) {
  LibraryContents contents;
  contents.Shapes.reserve(bytes.size() / kShapeRecordSize + 1);
  TBytesSource source(bytes);
  if (auto partial = ReadRecords(source, contents.Shapes)) {
    // The tools count a partial record's bytes; it is no shape.
    contents.Shapes.pop_back();
    contents.PartialBytes = *partial;
  }
  return contents;
}

std::string PartialRecordText(size_t bytes) {
  return "a partial record of " + Count(static_cast<int64_t>(bytes), "byte") + " (records are " +
         std::to_string(kShapeRecordSize) + " bytes)";
}

namespace {

int32_t Coord(const TShapePoint& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }

std::string Hex(int r, int g, int b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 0xFF, g & 0xFF, b & 0xFF);
  return text;
}

void PrintShape(std::ostream& out, size_t index, const TShape& shape) {
  int32_t lo[3], hi[3];
  int cmin[3] = {255, 255, 255}, cmax[3] = {0, 0, 0};
  long sum[3] = {0, 0, 0};
  std::set<uint32_t> distinct;
  for (int axis = 0; axis < 3; ++axis) lo[axis] = hi[axis] = Coord(shape.Points[0], axis);
  for (const TShapePoint& p : shape.Points) {
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::min(lo[axis], Coord(p, axis));
      hi[axis] = std::max(hi[axis], Coord(p, axis));
    }
    const int c[3] = {p.R, p.G, p.B};
    for (int k = 0; k < 3; ++k) {
      cmin[k] = std::min(cmin[k], c[k]);
      cmax[k] = std::max(cmax[k], c[k]);
      sum[k] += c[k];
    }
    distinct.insert(uint32_t{p.R} << 16 | uint32_t{p.G} << 8 | p.B);
  }
  out << "shape " << std::setw(3) << index << ":";
  const char* names = "xyz";
  for (int axis = 0; axis < 3; ++axis) out << "  " << names[axis] << " " << lo[axis] << ".." << hi[axis];
  out << "  colours: mean " << Hex(sum[0] / kPointsPerShape, sum[1] / kPointsPerShape, sum[2] / kPointsPerShape)
      << ", red " << cmin[0] << ".." << cmax[0] << ", green " << cmin[1] << ".." << cmax[1] << ", blue " << cmin[2]
      << ".." << cmax[2] << ", " << distinct.size() << " distinct\n";
  int64_t reach = 0;
  for (int axis = 0; axis < 3; ++axis) reach = std::max({reach, std::abs(int64_t{lo[axis]}), std::abs(int64_t{hi[axis]})});
  if (reach > kViewReach)
    out << "note: shape " << index << " reaches " << reach << " units from the centre; beyond " << kViewReach
        << " a turning shape may leave the view\n";
}

// The interpolation computes (target - source) x StepFrame in 32 bits. Any
// two shapes may follow each other, so for every point and axis the widest
// pair is the lowest and the highest value across all shapes.
std::vector<TOverflow> FindOverflows(const std::vector<TShape>& shapes) {
  std::vector<TOverflow> found;
  if (shapes.size() < 2) return found;
  for (int i = 0; i < kPointsPerShape; ++i)
    for (int axis = 0; axis < 3; ++axis) {
      size_t lo = 0, hi = 0;
      for (size_t k = 1; k < shapes.size(); ++k) {
        if (Coord(shapes[k].Points[i], axis) < Coord(shapes[lo].Points[i], axis)) lo = k;
        if (Coord(shapes[k].Points[i], axis) > Coord(shapes[hi].Points[i], axis)) hi = k;
      }
      int64_t difference = int64_t{Coord(shapes[hi].Points[i], axis)} - Coord(shapes[lo].Points[i], axis);
      if (difference > kMaxSafeDifference) found.push_back({i, axis, difference, lo, hi});
    }
  return found;
}

}  // namespace

LibraryFindings CheckLibrary(const LibraryContents& contents) {
  LibraryFindings findings;
  findings.PartialBytes = contents.PartialBytes;
  findings.TooFewShapes = TooFewShapes(contents.Shapes.size());
  findings.Overflows = FindOverflows(contents.Shapes);
  return findings;
}

std::vector<std::string> Warnings(const LibraryFindings& findings) {
  std::vector<std::string> lines;
  if (findings.PartialBytes)
    lines.push_back("warning: the file ends in " + PartialRecordText(findings.PartialBytes) +
                    "; the saver will show the input/output error \"Read beyond end of file\" and draw nothing");
  if (findings.TooFewShapes) lines.push_back(std::string("warning: ") + kTooFewShapesText);
  constexpr size_t kShown = 10;
  const char* names = "xyz";
  for (size_t k = 0; k < findings.Overflows.size() && k < kShown; ++k) {
    const TOverflow& o = findings.Overflows[k];
    lines.push_back("warning: point " + std::to_string(o.Point) + " " + names[o.Axis] + " differs by " +
                    std::to_string(o.Difference) + " between shapes " + std::to_string(std::min(o.Low, o.High)) +
                    " and " + std::to_string(std::max(o.Low, o.High)) + "; the interpolation overflows at " +
                    Count(FirstOverflowingStep(o.Difference), "frame") + " per step or more (steps may last up to " +
                    Count(kMaxStepFrames, "frame") + ")");
  }
  if (findings.Overflows.size() > kShown)
    lines.push_back("warning: " + std::to_string(findings.Overflows.size() - kShown) +
                    " more coordinates overflow the interpolation");
  return lines;
}

std::string Headline(const std::string& name, const LibraryContents& contents) {
  const size_t shapes = contents.Shapes.size();
  return name + ": " + std::to_string(shapes) + " complete shape" + (shapes == 1 ? "" : "s") + " (" +
         Count(static_cast<int64_t>(shapes * kShapeRecordSize + contents.PartialBytes), "byte") + ")";
}

const char* Verdict(bool usable) { return usable ? "usable" : "not usable"; }

bool PrintInfo(std::ostream& out, const std::string& name, const LibraryContents& contents) {
  out << Headline(name, contents) << "\n";
  for (size_t k = 0; k < contents.Shapes.size(); ++k) PrintShape(out, k, contents.Shapes[k]);
  LibraryFindings findings = CheckLibrary(contents);
  for (const std::string& line : Warnings(findings)) out << line << "\n";
  out << Verdict(findings.Usable()) << "\n";
  return findings.Usable();
}

}  // namespace Drelmu
