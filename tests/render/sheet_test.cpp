// drelm-render --sheet: every shape at rest in its cell, in order, labelled
// with its number in red digits; the grid's arrangement; and the options and
// libraries it refuses.
#include "tools/render/sheet.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/render/render_tool.h"

namespace fs = std::filesystem;

namespace {

// Cells are 30 by 20 pixels. With columns 0 the expected counts are columns = ceil(sqrt(shapes))
// and rows = ceil(shapes / columns): 20 shapes give 5 by 4 and 101 give 11 by 10. A given column
// count is kept unless it exceeds the shapes (2 shapes with 5 columns still give 2 columns), and
// the sheet's size is the cell size times the counts.
TEST(SheetTest, ArrangesAboutAsManyColumnsAsRows) {
  struct Case {
    size_t shapes;
    int columns, want_columns, want_rows;
  };
  const Case cases[] = {{20, 0, 5, 4}, {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 2, 2},  {10, 0, 4, 3},
                        {7, 3, 3, 3},  {2, 5, 2, 1}, {5, 1, 1, 5}, {101, 0, 11, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shapes) + " shapes, columns " + std::to_string(c.columns));
    RenderTool::SheetLayout l = RenderTool::ArrangeSheet(c.shapes, 30, 20, c.columns);
    EXPECT_EQ(l.Columns, c.want_columns);
    EXPECT_EQ(l.Rows, c.want_rows);
    EXPECT_EQ(l.Width(), 30 * c.want_columns);
    EXPECT_EQ(l.Height(), 20 * c.want_rows);
  }
}

class SheetToolTest : public FixtureDir {
 protected:
  // Clears err_ so each call's text is checked alone; both streams go to err_, so an expected
  // message is found whichever one carries it.
  int Run(std::vector<std::string> args) {
    err_.str("");
    return RenderTool::Run(args, "unused", err_, err_);
  }
  // Shapes of one colour each: a ring of radius 120 about the vertical axis.
  std::string Library(const std::vector<std::array<uint8_t, 3>>& colours, const std::string& name = "lib.dat") {
    // Each shape's points lie on a circle of radius 120 in the plane y = 0, all of one colour, and
    // the file holds only these records one after another.
    std::vector<Drelmu::TShape> shapes(colours.size());
    for (size_t k = 0; k < colours.size(); ++k)
      for (int i = 0; i < Drelmu::kPointsPerShape; ++i) {
        double a = 2 * M_PI * i / Drelmu::kPointsPerShape;
        shapes[k].Points[i] = {int32_t(std::lround(120 * std::cos(a))), 0, int32_t(std::lround(120 * std::sin(a))),
                               colours[k][0], colours[k][1], colours[k][2], 0};
      }
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(shapes.data()), std::streamsize(shapes.size() * sizeof(Drelmu::TShape)));
    return Path(name);
  }
  // Uses libpng's simplified API: the struct must be zeroed with its version set before the first
  // call, and asking for RGB gives three bytes per pixel in rows packed end to end (stride 0).
  // Returns false when either step fails.
  bool ReadPng(const std::string& path, RenderTool::Rgb& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.Width = int(png.width), image.Height = int(png.height);
    image.Bytes.assign(PNG_IMAGE_SIZE(png), 0);
    return png_image_finish_read(&png, nullptr, image.Bytes.data(), 0, nullptr);
  }
  std::ostringstream err_;
};

TEST_F(SheetToolTest, EachShapeInItsCellWithItsNumber) {
  const std::string lib = Library({{0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
  ASSERT_EQ(Run({"--shapes", lib, "--size", "96x72", "--sheet", Path("sheet.png")}), 0) << err_.str();
  RenderTool::Rgb sheet;
  ASSERT_TRUE(ReadPng(Path("sheet.png"), sheet));
  ASSERT_EQ(sheet.Width, 192);  // 2 x 2 cells, the last one empty
  ASSERT_EQ(sheet.Height, 144);
  struct Count {
    int green = 0, blue = 0, white = 0, red_label = 0, lit = 0;
  };
  Count cells[4];
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 192; ++x) {
      const uint8_t* p = sheet.At(x, y);
      // The cell index runs along rows: pixel (100, 80) is in row 1, column 1, so cell 3.
      Count& c = cells[(y / 72) * 2 + x / 96];
      int cx = x % 96, cy = y % 72;
      // Counted before the label check, so the empty fourth cell must hold neither a shape nor a
      // label.
      if (p[0] + p[1] + p[2] > 30) ++c.lit;
      if (cx < 24 && cy < 18) {  // the label's corner
        // Label pixels are only checked for red and are kept out of the colour counts, so the
        // digits never count as a shape.
        if (p[0] > 200 && p[1] < 40 && p[2] < 40) ++c.red_label;
        continue;
      }
      if (p[1] > 60 && p[0] < 30 && p[2] < 30) ++c.green;
      if (p[2] > 60 && p[0] < 30 && p[1] < 30) ++c.blue;
      // White is any grey brighter than 60, so shading that dims all channels alike still counts.
      if (p[0] > 60 && p[0] == p[1] && p[1] == p[2]) ++c.white;
    }
  EXPECT_GT(cells[0].green, 50);
  EXPECT_EQ(cells[0].blue + cells[0].white, 0);
  EXPECT_GT(cells[1].blue, 50);
  EXPECT_EQ(cells[1].green + cells[1].white, 0);
  EXPECT_GT(cells[2].white, 50);
  EXPECT_EQ(cells[2].green + cells[2].blue, 0);
  EXPECT_EQ(cells[3].lit, 0);
  // "0" lights six bars, "1" two, "2" five.
  EXPECT_GT(cells[1].red_label, 4);
  EXPECT_GT(cells[0].red_label, 2 * cells[1].red_label);
  EXPECT_GT(cells[2].red_label, 2 * cells[1].red_label);
}

TEST_F(SheetToolTest, RefusesWhatASheetCannotBe) {
  const std::string lib = Library({{255, 0, 0}, {0, 255, 0}});
  const std::string five = Library({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}, "five.dat");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Exit code 2 marks a refused command line, 1 a failure while loading, drawing or writing. Five
  // shapes of 10 by 8000 in one column would be 40000 pixels high, past the 32768 limit.
  const Case cases[] = {
      {{"--sheet", Path("s.gif")}, 2, "the sheet is a picture ending in .png"},
      {{"--sheet", Path("s.png"), Path("t.png")}, 2, "--sheet names the output file"},
      {{Path("t.png"), "--sheet", Path("s.png")}, 2, "more than one output file"},
      {{"--sheet", Path("s.png"), "--frames", "5"}, 2, "--frames has no meaning for a sheet"},
      {{"--seed", "1", "--sheet", Path("s.png")}, 2, "--seed has no meaning for a sheet"},
      {{"--columns", "2", Path("s.png")}, 2, "--columns is for a sheet"},
      {{"--columns", "0", "--sheet", Path("s.png")}, 2, "bad --columns \"0\""},
      {{"--sheet"}, 2, "--sheet needs a value"},
      {{"--shapes", five, "--sheet", Path("no-such-folder/s.png")}, 1, "cannot write \"" + Path("no-such-folder/s.png") + "\": "},
      {{"--shapes", Path("empty.dat"), "--sheet", Path("s.png")}, 1, "holds no shape to draw"},
      {{"--shapes", Path("short.dat"), "--sheet", Path("s.png")}, 1, "short.dat\": Read beyond end of file\n"},
      {{"--shapes", five, "--size", "10x8000", "--columns", "1", "--sheet", Path("s.png")}, 1, "would exceed 32768 pixels a side"},
  };
  // empty.dat has no bytes; short.dat holds 5761 zero bytes, which its case expects the reader to
  // run past the end of.
  std::ofstream(Path("empty.dat"));
  std::ofstream(Path("short.dat"), std::ios::binary) << std::string(5761, '\0');
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
    // No case, including those that fail after parsing, may leave a sheet behind.
    EXPECT_FALSE(fs::exists(Path("s.png")));
  }
}

}  // namespace
