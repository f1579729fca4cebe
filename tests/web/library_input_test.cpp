// What the page makes of a library it is handed: the text form and the
// binary form told apart, the tools' messages for what cannot play, and the
// shapes of what can.
#include "web/library_input.h"

#include <gtest/gtest.h>

#include "tests/support/library_bytes.h"

namespace {

// Builds the text form of one shape, one line per point, with x counting up from 0 and the given
// colour as the fourth number.
std::string TextShape(int points, int colour = 7) {
  std::string text;
  // Each line reads i, -2, 3, colour, 0, 255, so in TextShape(360, 9) point 5 is X 5, R 9, B 255,
  // as the second test checks.
  for (int i = 0; i < points; ++i) text += std::to_string(i) + " -2 3 " + std::to_string(colour) + " 0 255\n";
  return text;
}

// Text means a non-empty string with no NUL byte anywhere, even as the last of four bytes; the
// binary records are not text.
TEST(WebLibrary, TextIsWhatHoldsNoNulByte) {
  EXPECT_TRUE(Web::LooksLikeText("1 2 3 4 5 6\n"));
  EXPECT_FALSE(Web::LooksLikeText(""));
  EXPECT_FALSE(Web::LooksLikeText(LibraryRecords(2)));
  EXPECT_FALSE(Web::LooksLikeText(std::string("1 2\0", 4)));
}

TEST(WebLibrary, UsableLibrariesGiveTheirShapes) {
  auto binary = Web::Judge("DRELM2S.DAT", LibraryRecords(3));
  ASSERT_TRUE(binary.Usable);
  EXPECT_EQ(binary.Message, "DRELM2S.DAT: 3 shapes");
  ASSERT_EQ(binary.Shapes.size(), 3u);
  // Point 359 of the third record shows that every record is parsed through to its end.
  EXPECT_EQ(binary.Shapes[2].Points[359].X, 20);
  EXPECT_EQ(binary.Shapes[2].Points[359].R, 200);

  // A comment line and a blank line between two 360-point blocks leave exactly two shapes.
  auto text = Web::Judge("two.txt", "# two shapes\n" + TextShape(360, 1) + "\n" + TextShape(360, 9));
  ASSERT_TRUE(text.Usable);
  EXPECT_EQ(text.Message, "two.txt: 2 shapes");
  ASSERT_EQ(text.Shapes.size(), 2u);
  EXPECT_EQ(text.Shapes[1].Points[5].X, 5);
  EXPECT_EQ(text.Shapes[1].Points[5].R, 9);
  EXPECT_EQ(text.Shapes[1].Points[5].B, 255);
}

// The cut case is one 5760-byte record plus 16 bytes, so 5776 in all and one complete shape.
TEST(WebLibrary, UnusableFilesAreNamedInTheToolsWords) {
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty.dat", "",
       "empty.dat: 0 complete shapes (0 bytes)\n"
       "warning: fewer than two shapes; the saver needs at least two to move from one to another\nnot usable"},
      {"cut.dat", LibraryRecords(2).substr(0, 5760 + 16),
       "cut.dat: 1 complete shape (5776 bytes)\n"
       "warning: the file ends in a partial record of 16 bytes (records are 5760 bytes); the saver will show the "
       "input/output error \"Read beyond end of file\" and draw nothing\n"
       "warning: fewer than two shapes; the saver needs at least two to move from one to another\nnot usable"},
      {"one.txt", TextShape(360),
       "one.txt: 1 shape\nwarning: fewer than two shapes; the saver needs at least two to move from one to another"},
      {"none.txt", "# only a comment\n\n", "none.txt: no shapes"},
      {"word.txt", "1 2 three 4 5 6\n", "word.txt:1: \"three\" is not a whole number"},
      {"huge.txt", "1 2 99999999999999999999 4 5 6\n", "huge.txt:1: z 99999999999999999999 is out of range (-100000 to 100000)"},
  };
  // One text shape parses yet stays unusable; binary verdicts end with "not usable", text ones do
  // not.
  for (const auto& c : cases) {
    auto verdict = Web::Judge(c.name, c.bytes);
    EXPECT_FALSE(verdict.Usable) << c.name;
    EXPECT_TRUE(verdict.Shapes.empty()) << c.name;
    EXPECT_EQ(verdict.Message, c.message) << c.name;
  }
  // Coordinates so far apart that the interpolation would overflow: the
  // tool's warning, without the description of every shape.
  auto far = Web::Judge("far.dat", LibraryRecords(2, 300000));
  EXPECT_FALSE(far.Usable);
  // The dump of each shape, whose lines begin "shape   0:", is left out, while the warning and the
  // closing "not usable" remain.
  EXPECT_EQ(far.Message.find("shape   0:"), std::string::npos);
  EXPECT_NE(far.Message.find("warning: point 0 x differs by 300000 between shapes 0 and 1"), std::string::npos);
  EXPECT_TRUE(far.Message.ends_with("not usable"));
}

}  // namespace
