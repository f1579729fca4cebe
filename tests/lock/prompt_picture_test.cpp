// The prompt's picture through Pango: a hidden prompt's picture depends on
// how many characters were typed and never on which, a shown prompt's on
// its text; an error is drawn in its own colour; the panel fits the output.
#include "lock/prompt_picture.h"

#include <gtest/gtest.h>

#include "lock/password_prompt.h"

namespace {

using Lock::TAuthEventKind;
using Lock::TPasswordPrompt;
using Lock::TPromptPicture;

// Draws the prompt's current view for an output of the given size, 640 x 480 unless a case asks
// otherwise, and fails the test if drawing reports failure. The picture is returned either way.
TPromptPicture PictureOf(const TPasswordPrompt& prompt, int width = 640, int height = 480) {
  TPromptPicture picture;
  EXPECT_TRUE(Lock::DrawPromptPicture(prompt.View(), width, height, picture));
  return picture;
}

// A prompt after one event of the given kind, labelled "Password: " when hidden and "Code: "
// otherwise, with the text already typed. Pictures are only ever compared between prompts of one
// kind, so the labels' different lengths never decide a comparison.
TPasswordPrompt Typing(TAuthEventKind kind, const char* typed) {
  TPasswordPrompt prompt;
  prompt.Apply({kind, kind == TAuthEventKind::HiddenPrompt ? "Password: " : "Code: "});
  prompt.Type(typed);
  return prompt;
}

// Steps through the RGBA bytes four at a time and hands the test a pointer to one pixel's red,
// green, blue and alpha. It stops at the first match and is false for an empty picture.
bool HasPixel(const TPromptPicture& picture, bool (*test)(const uint8_t*)) {
  for (std::size_t i = 0; i < picture.Rgba.size(); i += 4)
    if (test(&picture.Rgba[i])) return true;
  return false;
}

// A prompt that has had no event still draws successfully, into a picture of no width and no
// bytes.
TEST(PromptPicture, NothingToShowIsNoPicture) {
  TPasswordPrompt prompt;
  TPromptPicture picture = PictureOf(prompt);
  EXPECT_EQ(picture.Width, 0);
  EXPECT_TRUE(picture.Rgba.empty());
}

TEST(PromptPicture, AHiddenAnswerShowsOnlyItsLength) {
  TPromptPicture abc = PictureOf(Typing(TAuthEventKind::HiddenPrompt, "abc"));
  TPromptPicture xyz = PictureOf(Typing(TAuthEventKind::HiddenPrompt, "xyz"));
  TPromptPicture four = PictureOf(Typing(TAuthEventKind::HiddenPrompt, "abcd"));
  ASSERT_GT(abc.Width, 0);
  // The same count of characters gives byte-identical pictures, so the typed letters cannot be
  // read back from a hidden prompt.
  EXPECT_EQ(abc.Rgba, xyz.Rgba);
  EXPECT_NE(abc.Rgba, four.Rgba);
  EXPECT_GT(four.Width, abc.Width);

  TPromptPicture shownAbc = PictureOf(Typing(TAuthEventKind::ShownPrompt, "abc"));
  TPromptPicture shownXyz = PictureOf(Typing(TAuthEventKind::ShownPrompt, "xyz"));
  EXPECT_NE(shownAbc.Rgba, shownXyz.Rgba);
}

TEST(PromptPicture, TextOnAPanelThatFitsTheOutput) {
  TPasswordPrompt prompt = Typing(TAuthEventKind::HiddenPrompt, "pw");
  prompt.Apply({TAuthEventKind::Error, "Authentication failure, and a message long enough to be wrapped "
                                       "onto more than one line of the panel"});
  // The small 320 x 200 output is where the long error has least room and must wrap onto several
  // lines.
  for (auto [width, height] : {std::pair{640, 480}, std::pair{320, 200}, std::pair{3840, 2160}}) {
    TPromptPicture picture = PictureOf(prompt, width, height);
    EXPECT_GT(picture.Width, 0);
    // The panel takes at most nine tenths of the output's width, and the + 1 allows for rounding:
    // 640 gives 577, 320 gives 289 and 3840 gives 3457.
    EXPECT_LE(picture.Width, width * 9 / 10 + 1) << width;
    EXPECT_LT(picture.Height, height) << width;
    // Four bytes a pixel, with rows packed and no padding between them.
    EXPECT_EQ(picture.Rgba.size(), static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    // White text, the error's light red, and the panel's dark translucent ground.
    EXPECT_TRUE(HasPixel(picture, [](const uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[3] > 240; }));
    EXPECT_TRUE(HasPixel(picture, [](const uint8_t* p) { return p[0] > 200 && p[1] < 170 && p[3] > 200; }));
    EXPECT_TRUE(HasPixel(picture, [](const uint8_t* p) { return p[0] < 20 && p[3] > 150 && p[3] < 230; }));
  }
}

}  // namespace
