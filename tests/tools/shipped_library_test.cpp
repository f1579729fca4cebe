// The library the build lays beside the executables (the tests run in that
// folder): enough shapes, all in view, in the common point order, each with a
// colour scheme of its own, and the very bytes `drelm-shapes make` writes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/io/library_file.h"
#include "tools/shapes/geometry.h"
#include "tools/shapes/shapes_tool.h"

namespace {

class ShippedLibraryTest : public FixtureDir {
 protected:
  void SetUp() override {
    FixtureDir::SetUp();
    std::string why;
    auto lib = ToolIo::ReadLibrary(Drelmu::kShapeFileName, why);
    ASSERT_TRUE(lib) << "no " << Drelmu::kShapeFileName << " in the build folder: " << why;
    contents_ = *lib;
  }
  Drelmu::LibraryContents contents_;
};

TEST_F(ShippedLibraryTest, HasSixteenShapesOrMoreAllInViewAndPassesInfo) {
  EXPECT_GE(contents_.Shapes.size(), 16u);
  EXPECT_EQ(contents_.PartialBytes, 0u);
  for (const auto& shape : contents_.Shapes)
    for (const auto& p : shape.Points)
      for (int32_t v : {p.X, p.Y, p.Z}) ASSERT_LE(std::abs(v), 250);
  std::ostringstream out, err;
  EXPECT_EQ(ShapesTool::Run({"info", Drelmu::kShapeFileName}, out, err), ShapesTool::kExitOk) << out.str();
  EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
}

TEST_F(ShippedLibraryTest, IsWhatMakeWrites) {
  std::ostringstream out, err;
  ASSERT_EQ(ShapesTool::Run({"make", Path("made.dat")}, out, err), 0) << err.str();
  EXPECT_TRUE(Read(Path("made.dat")) == Read(Drelmu::kShapeFileName));
}

TEST_F(ShippedLibraryTest, EveryShapeFollowsThePointOrder) {
  using ShapesTool::kLayerPoints;
  for (size_t k = 0; k < contents_.Shapes.size(); ++k) {
    SCOPED_TRACE("shape " + std::to_string(k));
    const auto& pts = contents_.Shapes[k].Points;
    // Layers from the top down...
    for (int i = kLayerPoints; i < Drelmu::kPointsPerShape; i += kLayerPoints) {
      int lowest_above = pts[i - 1].Y, highest_below = pts[i].Y;
      for (int j = i - kLayerPoints; j < i; ++j) lowest_above = std::min(lowest_above, pts[j].Y);
      for (int j = i; j < i + kLayerPoints; ++j) highest_below = std::max(highest_below, pts[j].Y);
      EXPECT_GE(lowest_above, highest_below) << "layer boundary at point " << i;
    }
    // ...each by bearing round the vertical axis.
    for (int i = 0; i < Drelmu::kPointsPerShape; ++i) {
      if (i % kLayerPoints == 0) continue;
      EXPECT_LE(std::atan2(pts[i - 1].Z, pts[i - 1].X), std::atan2(pts[i].Z, pts[i].X)) << "point " << i;
    }
  }
}

TEST_F(ShippedLibraryTest, EachShapeHasColoursOfItsOwn) {
  std::vector<std::set<uint32_t>> schemes;
  for (const auto& shape : contents_.Shapes) {
    std::set<uint32_t> colours;
    // Colours in steps of 32 per channel, so near-equal shades count as one.
    for (const auto& p : shape.Points) colours.insert(uint32_t(p.R / 32) << 6 | uint32_t(p.G / 32) << 3 | p.B / 32);
    EXPECT_GE(colours.size(), 4u) << "shape " << schemes.size() << " has too few colours";
    schemes.push_back(colours);
  }
  // No two shapes share half their colours (shared / all of either).
  for (size_t a = 0; a < schemes.size(); ++a)
    for (size_t b = a + 1; b < schemes.size(); ++b) {
      size_t common = 0;
      for (uint32_t c : schemes[a]) common += schemes[b].count(c);
      EXPECT_LT(common * 2, schemes[a].size() + schemes[b].size() - common)
          << "shapes " << a << " and " << b << " look alike";
    }
}

}  // namespace
