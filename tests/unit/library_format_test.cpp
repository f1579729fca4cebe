// The library's rules as data: what the check finds in a library (a short
// last record, fewer than two shapes, coordinates the interpolation cannot
// carry), and the one reading of records that both the loader and the tools
// use, stopping at a short last record with the rest of it zero.
#include "saver/library_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/library_bytes.h"

namespace {

TEST(LibraryFindings, NameWhatWouldKeepTheSaverFromShowingALibrary) {
  const struct {
    const char* what;
    std::string bytes;
    size_t partial;
    bool too_few;
    size_t overflows;
  } cases[] = {
      {"empty", "", 0, true, 0},
      {"one shape", LibraryRecords(1), 0, true, 0},
      {"two shapes", LibraryRecords(2), 0, false, 0},
      {"a partial record", LibraryRecords(3).substr(0, 2 * 5760 + 16), 16, false, 0},
      {"only a partial record", LibraryRecords(1).substr(0, 100), 100, true, 0},
      {"far apart on x", LibraryRecords(2, 300000), 0, false, 360},
  };
  for (const auto& c : cases) {
    Drelmu::LibraryFindings findings = Drelmu::CheckLibrary(Drelmu::ParseLibrary(c.bytes));
    EXPECT_EQ(findings.PartialBytes, c.partial) << c.what;
    EXPECT_EQ(findings.TooFewShapes, c.too_few) << c.what;
    EXPECT_EQ(findings.Overflows.size(), c.overflows) << c.what;
    EXPECT_EQ(findings.Usable(), !c.partial && !c.too_few && !c.overflows) << c.what;
  }
  Drelmu::LibraryFindings far = Drelmu::CheckLibrary(Drelmu::ParseLibrary(LibraryRecords(2, 300000)));
  const Drelmu::TOverflow& first = far.Overflows.front();
  EXPECT_EQ(first.Point, 0);
  EXPECT_EQ(first.Axis, 0);
  EXPECT_EQ(first.Difference, 300000);
  EXPECT_EQ(first.Low, 0u);
  EXPECT_EQ(first.High, 1u);
  EXPECT_EQ(far.Overflows.back().Point, 359);
  // Ten overflows are worded, the rest counted in one line.
  std::vector<std::string> lines = Drelmu::Warnings(far);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back(), "warning: 350 more coordinates overflow the interpolation");
}

// A source that hands out at most `chunk` bytes a read, as a file may.
class TChunkedSource final : public Drelmu::TRecordSource {
 public:
  TChunkedSource(std::string bytes, size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  int64_t Position() override { return static_cast<int64_t>(at_); }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  size_t Read(void* into, size_t count) override {
    size_t n = std::min({count, chunk_, bytes_.size() - at_});
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  size_t chunk_;
  size_t at_ = 0;
};

TEST(RecordReading, AShortLastRecordStaysLastWithTheRestZero) {
  std::string bytes = LibraryRecords(2, 7).substr(0, 5760 + 100);
  TChunkedSource source(bytes, 1 << 20);
  std::vector<Drelmu::TShape> shapes(1);  // appended to
  auto partial = Drelmu::ReadRecords(source, shapes);
  ASSERT_TRUE(partial.has_value());
  EXPECT_EQ(*partial, 100u);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(std::memcmp(&shapes[1], bytes.data(), 5760), 0);
  const auto* last = reinterpret_cast<const unsigned char*>(&shapes[2]);
  EXPECT_EQ(std::memcmp(last, bytes.data() + 5760, 100), 0);
  for (size_t k = 100; k < 5760; ++k) ASSERT_EQ(last[k], 0) << k;

  // Whole records give nothing back; a read that comes short before the end
  // (the source gave less than it holds) is a short record too.
  TChunkedSource whole(LibraryRecords(2), 1 << 20);
  shapes.clear();
  EXPECT_FALSE(Drelmu::ReadRecords(whole, shapes).has_value());
  EXPECT_EQ(shapes.size(), 2u);
  TChunkedSource stingy(LibraryRecords(2), 4000);
  shapes.clear();
  EXPECT_EQ(Drelmu::ReadRecords(stingy, shapes), std::optional<size_t>(4000));
  EXPECT_EQ(shapes.size(), 1u);
}

}  // namespace
