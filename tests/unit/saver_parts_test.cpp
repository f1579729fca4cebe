// The platform-neutral parts of the saver window and the GL form base: the
// input filter, the pixel-format request, the palette and the texts.
#include <gtest/gtest.h>

#include "app/input_filter.h"
#include "glwindow/cgwindow.h"
#include "glwindow/pixel_format.h"
#include "resources/definitions.h"

namespace {

// Only the number and lParam are set, and the cases carry the cursor position in lParam.
Forms::TMsg Message(uint32_t number, intptr_t lParam = 0) {
  Forms::TMsg m;
  m.message = number;
  m.lParam = lParam;
  return m;
}

TEST(InputFilter, EndsOnKeysButtonsAndMovesBeyondFivePixels) {
  const Forms::TPoint start{100, 200};
  struct Case {
    uint32_t message;
    int32_t x, y;
    bool ends;
  };
  // A move ends the saver only when it goes past five pixels on either axis from the start:
  // 105,205 and 95,195 stay, while 106 or 194 ends it. Keys, activation and button presses end it.
  // Releases, the wheel, characters and the last message do not.
  const Case cases[] = {
      {WM_MOUSEMOVE, 100, 200, false}, {WM_MOUSEMOVE, 105, 205, false}, {WM_MOUSEMOVE, 95, 195, false},
      {WM_MOUSEMOVE, 106, 200, true},  {WM_MOUSEMOVE, 100, 194, true},
      {WM_KEYDOWN, 0, 0, true},        {WM_KEYUP, 0, 0, true},         {WM_SYSKEYDOWN, 0, 0, true},
      {WM_SYSKEYUP, 0, 0, true},       {WM_ACTIVATE, 0, 0, true},      {WM_NCACTIVATE, 0, 0, true},
      {WM_ACTIVATEAPP, 0, 0, true},    {WM_LBUTTONDOWN, 0, 0, true},   {WM_RBUTTONDOWN, 0, 0, true},
      {WM_MBUTTONDOWN, 0, 0, true},
      {WM_LBUTTONUP, 0, 0, false},     {WM_RBUTTONUP, 0, 0, false},    {WM_MBUTTONUP, 0, 0, false},
      {WM_MOUSEWHEEL, 0, 0, false},    {WM_CHAR, 0, 0, false},         {0x000F, 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Drelmu::EndsSaver(Message(c.message, Forms::MakePointParam(c.x, c.y)), start), c.ends)
        << std::hex << c.message << std::dec << " at " << c.x << "," << c.y;
  // Both halves of the position are unsigned: -1 reads as 65535.
  EXPECT_TRUE(Drelmu::EndsSaver(Message(WM_MOUSEMOVE, Forms::MakePointParam(-1, 0)), {0, 0}));
  // With both halves read as 65535, the position equals the start, so this is no move at all.
  EXPECT_FALSE(Drelmu::EndsSaver(Message(WM_MOUSEMOVE, Forms::MakePointParam(-1, -1)), {65535, 65535}));
}

TEST(PixelFormatRequest, AppliesTheSettingsToOneSetupOnly) {
  // Each take builds a request from the current GLDoubleBuffer and GLColorIndex, then puts both
  // back to their defaults, true and false. Turning double buffering off drops the flags from 0x25
  // to 0x24, colour index sets PixelType 1, and the third take is back to the default.
  auto first = CgWindow::TakePixelFormatRequest();
  EXPECT_EQ(first.Flags, 0x25u);
  EXPECT_EQ(first.PixelType, 0);
  EXPECT_EQ(first.ColorBits, 24);
  EXPECT_EQ(first.DepthBits, 24);
  EXPECT_EQ(first.StencilBits, 8);
  CgWindow::GLDoubleBuffer = false;
  CgWindow::GLColorIndex = true;
  auto changed = CgWindow::TakePixelFormatRequest();
  EXPECT_EQ(changed.Flags, 0x24u);
  EXPECT_EQ(changed.PixelType, 1);
  EXPECT_TRUE(CgWindow::GLDoubleBuffer);
  EXPECT_FALSE(CgWindow::GLColorIndex);
  EXPECT_EQ(CgWindow::TakePixelFormatRequest().Flags, 0x25u);
}

TEST(Palette, ScalesEachChannelFieldToFullRange) {
  std::vector<CgWindow::TPaletteEntry> entries;
  // The six fields act as bits and shift for red, green and blue in turn. Entry 150 is 10010110:
  // red, 3 bits at 0, gives 6, and 6*255/7 truncated is 218. Green, 3 bits at 3, gives 2, hence
  // 72. Blue, 2 bits at 6, gives 2, and 2*255/3 is 170.
  ASSERT_TRUE(CgWindow::BuildPalette(8, {3, 0, 3, 3, 2, 6}, entries));
  ASSERT_EQ(entries.size(), 256u);
  EXPECT_EQ(entries[150].Red, 218);
  EXPECT_EQ(entries[150].Green, 72);
  EXPECT_EQ(entries[150].Blue, 170);
  EXPECT_EQ(entries[150].Flags, 0);
  const uint8_t redLevels[] = {0, 36, 72, 109, 145, 182, 218, 255};
  for (uint32_t r = 0; r < 8; ++r) EXPECT_EQ(entries[r].Red, redLevels[r]);
  EXPECT_EQ(entries[255].Blue, 255);
  // Formats the formula cannot serve build no palette.
  EXPECT_FALSE(CgWindow::BuildPalette(16, {5, 0, 6, 5, 5, 11}, entries));
  EXPECT_FALSE(CgWindow::BuildPalette(24, {8, 0, 8, 8, 8, 16}, entries));
  EXPECT_FALSE(CgWindow::BuildPalette(8, {0, 0, 0, 0, 0, 0}, entries));  // colour index: no channel bits
  // A failed build leaves the entries empty, where they held 256 before.
  EXPECT_TRUE(entries.empty());
  // A 4-bit format gives 2^4 = 16 entries.
  ASSERT_TRUE(CgWindow::BuildPalette(4, {1, 0, 2, 1, 1, 3}, entries));
  EXPECT_EQ(entries.size(), 16u);
}

TEST(Texts, AboutTextHasItsShape) {
  auto lines = Resources::AboutLines();
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_STREQ(lines[0], " 3D DRELM SCREENSAVER - ");
  EXPECT_EQ(std::string(lines[2]), std::string(30, '-'));
  EXPECT_STREQ(lines[3], "Contact: ");
  EXPECT_EQ(std::string(lines[5]).find_first_not_of(' '), 9u);
  EXPECT_STREQ(lines[6], "    -or- ");
  EXPECT_STREQ(lines[9], "");
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_LE(std::string(lines[i]).size(), 30u) << i;  // none wraps
  EXPECT_EQ(Resources::InfoLines().size(), 10u);
}

TEST(Texts, TitlesAndTheDemoCaptionWithItsRoundedRate) {
  EXPECT_STREQ(Resources::kSaverTitle, "Drelm Screensaver");
  EXPECT_STREQ(Resources::kTitle, "Drelm 2 Screensaver");
  EXPECT_EQ(Resources::DemoCaption(50), "Drelm Demo (click 4 info) - 50 Fps");
  // The rate is rounded half to even, so 60.5 gives 60 and 61.5 gives 62.
  EXPECT_EQ(Resources::DemoCaption(60.5f), "Drelm Demo (click 4 info) - 60 Fps");
  EXPECT_EQ(Resources::DemoCaption(61.5f), "Drelm Demo (click 4 info) - 62 Fps");
}

}  // namespace
