// to-text, cat and pick as a user meets them: exact round trips between the
// text and the library, joined and reordered libraries, and what each says
// about input it cannot use.
#include <gtest/gtest.h>

#include <sstream>

#include "saver/library_format.h"
#include "tests/support/fixture_dir.h"
#include "tools/shapes/shapes_tool.h"

using Drelmu::TShape;

namespace {

// The exit code and the two streams ShapesTool::Run wrote, kept so each case can check the code
// and search the messages.
struct Outcome {
  int code;
  std::string out, err;
};

// Shape k: point i at (k - i, 3i - 500, i % 11 * k), colour (i % 256, k % 256, 255 - i % 256).
TShape Numbered(int k) {
  // Starts zeroed, and every point's last field is set to 0 below, so to-text has no spare bytes
  // to warn about. Worked example: shape 2, point 12 is (-10, -464, 2) with colour (12, 2, 243).
  TShape s{};
  for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
    s.Points[i] = {k - i, 3 * i - 500, i % 11 * k, static_cast<uint8_t>(i % 256), static_cast<uint8_t>(k % 256),
                   static_cast<uint8_t>(255 - i % 256), 0};
  return s;
}

// A library file is these records back to back with nothing around them, so an empty list gives an
// empty file.
std::string Bytes(const std::vector<TShape>& shapes) {
  return std::string(reinterpret_cast<const char*>(shapes.data()), shapes.size() * sizeof(TShape));
}

class LibraryCommandsTest : public FixtureDir {
 protected:
  // Runs the tool in-process, with string streams in place of the real output and error streams.
  Outcome Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = ShapesTool::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Returns the full path inside the fixture folder, so it can be passed straight to the tool.
  std::string Library(const std::string& name, const std::vector<int>& ks) {
    std::vector<TShape> shapes;
    for (int k : ks) shapes.push_back(Numbered(k));
    return Write(name, Bytes(shapes));
  }
};

TEST_F(LibraryCommandsTest, TextAndLibraryAreEachOthersExactImage) {
  // Both ways, on the shipped library (every kind of value it holds) and on
  // a fixture with extreme coordinates and colours.
  std::vector<TShape> edge = {Numbered(0), Numbered(1)};
  edge[1].Points[0] = {-100000, 100000, 0, 0, 255, 128, 0};
  // The loop runs twice, and the second pass overwrites lib.txt, so the form checks below read the
  // edge fixture's text.
  const std::string libraries[] = {Read(Drelmu::kShapeFileName), Bytes(edge)};
  for (const std::string& bytes : libraries) {
    Outcome to = Run({"to-text", Write("lib.dat", bytes), Path("lib.txt")});
    ASSERT_EQ(to.code, 0) << to.err;
    EXPECT_EQ(to.err, "");
    Outcome from = Run({"from-text", Path("lib.txt"), Path("back.dat")});
    ASSERT_EQ(from.code, 0) << from.err;
    EXPECT_TRUE(Read(Path("back.dat")) == bytes);
    Outcome again = Run({"to-text", Path("back.dat"), Path("again.txt")});
    ASSERT_EQ(again.code, 0);
    EXPECT_TRUE(Read(Path("again.txt")) == Read(Path("lib.txt")));
  }
  // The text's own form: one point a line, one empty line between shapes, none at the end.
  std::string text = Read(Path("lib.txt"));
  // Point 0 of shape 0 is (0, -500, 0) with colour (0, 0, 255), and point 1 starts at x = -1: 17
  // characters plus 4 make up these 21.
  EXPECT_EQ(text.substr(0, 21), "0 -500 0 0 0 255\n-1 -");
  // The blank line comes from the shape break, and the edited point 0 of shape 1 is the first line
  // after it.
  EXPECT_NE(text.find("\n\n-100000 100000 0 0 255 128\n"), std::string::npos);
  // The last point of shape 1 is i = 359, so its blue is 255 - 359 % 256 = 152.
  EXPECT_EQ(text.substr(text.size() - 5), " 152\n");
  EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
}

TEST_F(LibraryCommandsTest, ToTextSaysWhatTheTextCannotCarry) {
  std::vector<TShape> spare = {Numbered(0), Numbered(1)};
  // A non-zero spare byte only warns: the exit code stays 0 and the text is still written.
  spare[0].Points[7].Spare = 9;
  std::vector<TShape> far = {Numbered(0), Numbered(1)};
  // One past the ±100000 that the round trip above carries, so to-text writes the file but exits
  // 1.
  far[1].Points[3].Z = 100001;
  struct Case {
    const char* name;
    std::string bytes;
    int code;
    std::string err;
    bool written;
  };
  const Case cases[] = {
      {"spare bytes", Bytes(spare), 0, "spare bytes other than 0; the text does not keep them", true},
      {"coordinate beyond the text's range", Bytes(far), 1, "from-text will refuse them", true},
      {"partial record", Bytes(spare) + "abc", 1, "ends in a partial record of 3 bytes", false},
      {"empty library", "", 1, "no shapes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so the existence check sees only this case's output.
    std::filesystem::remove(Path("out.txt"));
    Outcome o = Run({"to-text", Write("lib.dat", c.bytes), Path("out.txt")});
    EXPECT_EQ(o.code, c.code);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    EXPECT_EQ(std::filesystem::exists(Path("out.txt")), c.written);
  }
}

TEST_F(LibraryCommandsTest, CatJoinsAndPickReorders) {
  const std::string a = Library("a.dat", {0, 1}), b = Library("b.dat", {2}), c = Library("c.dat", {3, 4, 5});
  struct Case {
    std::vector<std::string> args;
    std::vector<int> shapes;
  };
  const Case cases[] = {
      {{"cat", a, b, c, Path("out.dat")}, {0, 1, 2, 3, 4, 5}},
      {{"cat", c, a, Path("out.dat")}, {3, 4, 5, 0, 1}},
      {{"cat", a, a, Path("out.dat")}, {0, 1, 0, 1}},
      {{"pick", c, "2,0", Path("out.dat")}, {5, 3}},
      {{"pick", c, "1,1,0,2", Path("out.dat")}, {4, 4, 3, 5}},
      // The output may be one of the inputs: everything is read first.
      {{"cat", a, c, a}, {0, 1, 3, 4, 5}},
      {{"pick", c, "2,1", c}, {5, 4}},
  };
  for (const Case& k : cases) {
    // The label shows the last five characters of the first input's path (its file name here) and
    // the third argument.
    SCOPED_TRACE(k.args[0] + " " + k.args[1].substr(k.args[1].size() - 5) + " " + k.args[2]);
    // a.dat and c.dat are written again because the cases that write over an input change them;
    // b.dat is never an output.
    Library("a.dat", {0, 1});
    Library("c.dat", {3, 4, 5});
    Outcome o = Run(k.args);
    ASSERT_EQ(o.code, 0) << o.err;
    // In every case the last argument is the output, and the tool reports it with its shape count
    // on standard output.
    EXPECT_EQ(o.out, k.args.back() + ": " + std::to_string(k.shapes.size()) + " shapes\n");
    std::vector<TShape> expected;
    for (int s : k.shapes) expected.push_back(Numbered(s));
    EXPECT_TRUE(Read(k.args.back()) == Bytes(expected));
  }
}

TEST_F(LibraryCommandsTest, CatAndPickRefuseWhatTheyCannotUse) {
  const std::string two = Library("two.dat", {0, 1});
  // One whole record plus two stray bytes.
  const std::string partial = Write("partial.dat", Bytes({Numbered(0)}) + "xy");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // As these cases show, a bad shape list or a wrong argument count exits 2, and input or output
  // that cannot be used exits 1.
  const Case cases[] = {
      {{"pick", two, "2", Path("out.dat")}, 1, "two.dat: has no shape 2 (it holds 2, numbered 0 to 1)"},
      {{"pick", Write("none.dat", ""), "0", Path("out.dat")}, 1, "has no shape 0 (it holds none)"},
      {{"pick", two, "1,", Path("out.dat")}, 2, "\"\" is not a shape number"},
      {{"pick", two, "one", Path("out.dat")}, 2, "\"one\" is not a shape number"},
      {{"pick", two, "-1", Path("out.dat")}, 2, "\"-1\" is not a shape number"},
      {{"pick", two, "0 1", Path("out.dat")}, 2, "\"0 1\" is not a shape number"},
      {{"pick", Path("missing.dat"), "0", Path("out.dat")}, 1, "cannot read"},
      {{"cat", two, partial, Path("out.dat")}, 1, "partial.dat: ends in a partial record of 2 bytes"},
      {{"cat", two, Path("missing.dat"), Path("out.dat")}, 1, "cannot read"},
      {{"cat", two, Path("no-such-folder/out.dat")}, 1, "cannot write"},
      {{"cat", two}, 2, "usage:"},
      {{"pick", two, "0"}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, c.code);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    // No case may leave out.dat behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
  }
  // One shape is written, with the warning from-text gives.
  Outcome o = Run({"pick", two, "1", Path("out.dat")});
  // A single shape is still written, but the exit code is 1 because of the warning.
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("fewer than two shapes"), std::string::npos);
  EXPECT_TRUE(Read(Path("out.dat")) == Bytes({Numbered(1)}));
}

}  // namespace
