// drelm-shapes through its Run entry, as the command line calls it: what info
// warns of (too few shapes, a partial record, a coordinate difference that
// overflows 32 bits within a step, at its exact boundary), from-text's errors
// naming file and line, an old library left untouched by a failed write, and
// the usage and file errors with their exit codes.
#include "tools/shapes/shapes_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/io/library_file.h"

using Drelmu::TShape;

namespace {

// Exit code and everything written to each stream, kept as strings so a case can search them after
// the run.
struct Outcome {
  int code;
  std::string out, err;
};

// Shape k of a fixture: point i at (k * 10 + i % 7, -i % 5, i % 3), colour (i % 256, k, 200).
TShape Plain(int k) {
  // Zeroed first, so every field the loop does not set reads as zero.
  TShape s{};
  // For k = 1 this gives x 10..16, y -4..0, z 0..2, which is the line info is expected to print
  // for shape 1. With 360 points, i % 256 runs through every red from 0 to 255.
  for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
    s.Points[i] = {k * 10 + i % 7, -(i % 5), i % 3, static_cast<uint8_t>(i % 256), static_cast<uint8_t>(k), 200, 0};
  return s;
}

// Writes the shapes' raw memory, as the library file holds it, then `extra` filler bytes that form
// a partial trailing record. The cases expect 11520 bytes for two shapes (5760 a shape), and 11620
// with 100 extra.
std::string Bytes(const std::vector<TShape>& shapes, size_t extra = 0) {
  std::string b(reinterpret_cast<const char*>(shapes.data()), shapes.size() * sizeof(TShape));
  return b + std::string(extra, '\x07');
}

class ShapesToolTest : public FixtureDir {
 protected:
  // Fresh streams for each call, so one run's output never carries into the next.
  Outcome Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = ShapesTool::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
};

TEST_F(ShapesToolTest, InfoWarnsOfWhatTheSaverCannotUse) {
  // Two shapes whose point 5 lies far apart on x.
  auto apart = [](int32_t a, int32_t b) {
    // Only point 5's x differs from the plain pair, so any overflow warning can come from that
    // coordinate alone.
    std::vector<TShape> s = {Plain(0), Plain(1)};
    s[0].Points[5].X = a;
    s[1].Points[5].X = b;
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    int code;
    std::vector<std::string> said, unsaid;
  };
  // Shapes 0 and 1 of Plain share y and z ranges, and their x values differ by 10 at most, so only
  // the cases built with apart can overflow. In "widest possible", 4294967295 x 1 already reaches
  // 2^31 at StepFrame 1.
  const Case cases[] = {
      {"two plain shapes", Bytes({Plain(0), Plain(1)}), 0,
       {"2 complete shapes (11520 bytes)", "shape   1:  x 10..16  y -4..0  z 0..2", "red 0..255, green 1..1, blue 200..200",
        "usable"},
       {"warning"}},
      {"one shape", Bytes({Plain(0)}), 1, {"1 complete shape ", "warning: fewer than two shapes", "not usable"}, {}},
      {"empty file", "", 1, {"0 complete shapes (0 bytes)", "fewer than two shapes"}, {"shape   0"}},
      {"partial last record", Bytes({Plain(0), Plain(1)}, 100), 1,
       {"2 complete shapes (11620 bytes)", "partial record of 100 bytes", "Read beyond end of file", "not usable"},
       {"fewer than two"}},
      // In a step of 10000 frames StepFrame reaches 9999, and (b - a) x 9999
      // must stay below 2^31: 214769 does, 214770 does not.
      {"widest safe difference", Bytes(apart(-107384, 107385)), 0, {"usable"}, {"warning"}},
      {"once taken for overflowing", Bytes(apart(-107374, 107375)), 0, {"usable"}, {"warning"}},
      {"overflowing difference", Bytes(apart(-107385, 107385)), 1,
       {"warning: point 5 x differs by 214770 between shapes 0 and 1", "overflows at 10000 frames per step"}, {}},
      // 300000 x 7159 is the first product to reach 2^31; StepFrame 7159
      // comes in steps of 7160 frames.
      {"far apart", Bytes(apart(150000, -150000)), 1,
       {"differs by 300000 between shapes 0 and 1", "overflows at 7160 frames", "reaches 150000 units"}, {}},
      // The widest difference two coordinates can have overflows in the
      // shortest step that moves at all.
      {"widest possible", Bytes(apart(INT32_MIN, INT32_MAX)), 1,
       {"differs by 4294967295", "overflows at 2 frames per step"}, {}},
      {"one byte", std::string(1, '\0'), 1, {"0 complete shapes (1 byte)", "partial record of 1 byte ("}, {}},
  };
  // Each case overwrites lib.dat, and SCOPED_TRACE names the case in any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Run({"info", Write("lib.dat", c.bytes)});
    EXPECT_EQ(o.code, c.code);
    // Info's report and warnings are read from stdout alone. Texts in unsaid must be missing from
    // it, such as "warning" for a file the saver can use.
    for (const auto& s : c.said) EXPECT_NE(o.out.find(s), std::string::npos) << s << "\n" << o.out;
    for (const auto& s : c.unsaid) EXPECT_EQ(o.out.find(s), std::string::npos) << s << "\n" << o.out;
  }
}

TEST_F(ShapesToolTest, OverflowWarningsAreCapped) {
  std::vector<TShape> s = {Plain(0), Plain(1)};
  // Shape 0's y stays within -4..0, so all 360 y differences are about 300000, and each overflows.
  for (auto& p : s[1].Points) p.Y = 300000;
  Outcome o = Run({"info", Write("lib.dat", Bytes(s))});
  EXPECT_EQ(o.code, 1);
  // 360 overflowing coordinates, with 350 counted rather than named, leaves ten reported one by
  // one.
  EXPECT_NE(o.out.find("warning: 350 more coordinates overflow"), std::string::npos) << o.out;
}

// A text shape of n points: point i at (i, -i, 2i), colour (i % 256, 1, 2).
std::string TextShape(int n, int first_value = 0) {
  std::string t;
  for (int i = 0; i < n; ++i) {
    // TextShape(160, 2000) ends with the line "2159 -2159 4318 111 1 2", since 2159 % 256 is 111.
    int v = first_value + i;
    t += std::to_string(v) + " " + std::to_string(-v) + " " + std::to_string(2 * v) + " " + std::to_string(v % 256) +
         " 1 2\n";
  }
  return t;
}

TEST_F(ShapesToolTest, FromTextBuildsTheLibraryItDescribes) {
  // A line of spaces counts as blank and ends shape 1. A comment line does not end a shape, so the
  // 200 and 160 lines after it form one shape of 360.
  std::string text = "# two shapes\n\n" + TextShape(360) + "\n  \n\n# the second\n" + TextShape(200, 1000) +
                     "  # a comment inside a shape does not end it\n" + TextShape(160, 2000);
  Outcome o = Run({"from-text", Write("in.txt", text), Path("out.dat")});
  ASSERT_EQ(o.code, 0) << o.err;
  std::string why;
  auto lib = ToolIo::ReadLibrary(Path("out.dat"), why);
  ASSERT_TRUE(lib) << why;
  ASSERT_EQ(lib->Shapes.size(), 2u);
  EXPECT_EQ(lib->PartialBytes, 0u);
  // Point 359 of shape 1 is the last line of TextShape(160, 2000).
  const Drelmu::TShapePoint& p = lib->Shapes[1].Points[359];
  // The text has no field for Spare, so it must come out 0.
  EXPECT_EQ(std::vector<int>({p.X, p.Y, p.Z, p.R, p.G, p.B, p.Spare}), std::vector<int>({2159, -2159, 4318, 2159 % 256, 1, 2, 0}));
  EXPECT_EQ(lib->Shapes[0].Points[17].X, 17);
}

TEST_F(ShapesToolTest, FromTextErrorsNameTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"too few points", TextShape(360) + "\n" + TextShape(359),
       "in.txt:720: shape 2 (from line 362) has 359 points; a shape needs exactly 360"},
      {"too many points", TextShape(361), "in.txt:361: shape 1 (from line 1) has more than 360 points; end each shape with a blank line"},
      {"colour above 255", TextShape(3) + "1 2 3 4 256 6\n", "in.txt:4: green 256 is out of range (0 to 255)"},
      {"negative colour", "1 2 3 -1 0 0\n", "in.txt:1: red -1 is out of range (0 to 255)"},
      {"coordinate too far", "# far\n0 100001 0 1 1 1\n", "in.txt:2: y 100001 is out of range (-100000 to 100000)"},
      {"five numbers", "1 2 3 4 5\n", "in.txt:1: expected 6 numbers \"x y z r g b\", found 5"},
      {"seven numbers", "1 2 3 4 5 6 7 # seven\n", "in.txt:1: expected 6 numbers \"x y z r g b\", found 7"},
      {"not a number", "1 2 x 4 5 6\n", "in.txt:1: \"x\" is not a whole number"},
      {"fraction", "1 2.5 3 4 5 6\n", "in.txt:1: \"2.5\" is not a whole number"},
      {"sign alone", "1 2 - 4 5 6\n", "in.txt:1: \"-\" is not a whole number"},
      {"hexadecimal", "1 2 0x3 4 5 6\n", "in.txt:1: \"0x3\" is not a whole number"},
      {"too many digits", "1 99999999999999999999 3 4 5 6\n",
       "in.txt:1: y 99999999999999999999 is out of range (-100000 to 100000)"},
      {"too many digits, negative", "1 2 3 4 5 -99999999999999999999\n",
       "in.txt:1: blue -99999999999999999999 is out of range (0 to 255)"},
      {"too many digits and too many numbers", "1 99999999999999999999 3 4 5 6 7\n",
       "in.txt:1: expected 6 numbers \"x y z r g b\", found 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.txt", c.text);
    // Removed so the existence check below reflects only this case's run.
    std::filesystem::remove(Path("out.dat"));
    Outcome o = Run({"from-text", Path("in.txt"), Path("out.dat")});
    EXPECT_EQ(o.code, 1);
    // Cutting the 6 characters of "in.txt" from its path leaves the folder prefix. The message
    // must therefore start with the full path given on the command line, and the whole of stderr
    // must be that one line.
    EXPECT_EQ(o.err, Path("in.txt").substr(0, Path("in.txt").size() - 6) + c.error + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
  }
}

TEST_F(ShapesToolTest, FromTextOfOneShapeLeavesTheOldLibraryAsItWas) {
  // A valid library of two shapes, which the failed from-text must not replace.
  const std::string working = Bytes({Plain(0), Plain(1)});
  Write("out.dat", working);
  Outcome o = Run({"from-text", Write("in.txt", TextShape(360)), Path("out.dat")});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("fewer than two shapes"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("is left as it was"), std::string::npos) << o.err;
  // Byte for byte what was there before the run.
  EXPECT_EQ(Read(Path("out.dat")), working);
}

TEST_F(ShapesToolTest, BadCommandsAndFiles) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Usage mistakes exit with 2, and unreadable or unwritable files and empty input exit with 1.
  // Each message is found as a substring of stderr.
  const Case cases[] = {
      {{}, 2, "usage: drelm-shapes make OUT"},
      {{"make"}, 2, "usage:"},
      {{"info", "a", "b"}, 2, "usage:"},
      {{"frobnicate", "x"}, 2, "usage:"},
      {{"info", Path("missing.dat")}, 1, "cannot read \"" + Path("missing.dat") + "\""},
      {{"from-text", Path("missing.txt"), Path("out.dat")}, 1, "cannot read"},
      {{"make", Path("no-such-folder/out.dat")}, 1, "cannot write"},
      {{"from-text", Write("empty.txt", "# nothing\n\n"), Path("out.dat")}, 1, "no shapes"},
      // A folder is a file that cannot be read, not an empty one.
      {{"info", dir_.string()}, 1, "cannot read \"" + dir_.string() + "\": it is a folder"},
      {{"from-text", dir_.string(), Path("out.dat")}, 1, "cannot read \"" + dir_.string() + "\": it is a folder"},
      {{"make", dir_.string()}, 1, "cannot write \"" + dir_.string() + "\": it is a folder"},
      // An empty name is no folder.
      {{"cat", Write("two.dat", Bytes({Plain(0), Plain(1)})), ""}, 1, "cannot write \"\": the file name is empty"},
  };
  for (const Case& c : cases) {
    // The command name identifies the case; an empty argument list is traced as "".
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, c.code);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

}  // namespace
