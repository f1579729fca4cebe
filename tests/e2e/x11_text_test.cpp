// The X11 backend's text on a real X server (run under Xvfb by
// x11_with_display.sh): the fonts fontconfig gives, UTF-8 passed to Xft as
// it is, and the about text laid out in the memo without a wrapped line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/platform.h"
#include "forms/x11_controls.h"
#include "forms/x11_display.h"
#include "forms/x11_text.h"
#include "resources/definitions.h"

namespace {

using namespace Forms::X11;

class X11Text : public testing::Test {
 protected:
  static void SetUpTestSuite() { Forms::Platform::Initialize(); }

  const Forms::TMemoDefinition& AboutMemo() { return Resources::ConfigFrmDefinition.Memos[0]; }

  // The text drawn black on white into a pixmap, read back as one byte a
  // pixel: 1 where anything was inked.
  std::vector<char> Ink(const TFont& font, const std::string& text, int width, int height) {
    Display* dpy = Dpy();
    Pixmap pixmap = XCreatePixmap(dpy, Root(), static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  static_cast<unsigned>(DefaultDepth(dpy, ScreenNumber())));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XSetForeground(dpy, gc, WhitePixel(dpy, ScreenNumber()));
    XFillRectangle(dpy, pixmap, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSetForeground(dpy, gc, BlackPixel(dpy, ScreenNumber()));
    DrawText(pixmap, gc, font, 0, 0, text);
    XImage* image = XGetImage(dpy, pixmap, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    std::vector<char> ink(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ink[static_cast<size_t>(y * width + x)] = XGetPixel(image, x, y) != WhitePixel(dpy, ScreenNumber());
    XDestroyImage(image);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, pixmap);
    return ink;
  }
};

TEST_F(X11Text, FontsAreFound) {
  for (const TFont* font : {&UiFont(), &FontFor(AboutMemo().Font)}) {
    ASSERT_NE(font->Font, nullptr);
    EXPECT_GE(font->Height(), 11);
    EXPECT_LE(font->Height(), 18);
  }
}

TEST_F(X11Text, TheMemoFontHasAFixedPitch) {
  const TFont& mono = FontFor(AboutMemo().Font);
  EXPECT_EQ(mono.Width("iiiiiiiiii"), mono.Width("WWWWWWWWWW"));
  EXPECT_EQ(mono.Width("----------"), 10 * mono.Width("-"));
}

// "ü" is two bytes of UTF-8: read as Latin-1 it would be two glyphs ("Ã¼").
TEST_F(X11Text, Utf8IsMeasuredAsCharacters) {
  const TFont& mono = FontFor(AboutMemo().Font);
  int cell = mono.Width("j");
  EXPECT_EQ(mono.Width("j\xC3\xBCrgen"), 6 * cell);
  EXPECT_EQ(mono.Width("\xE2\x82\xAC"), cell);  // the euro sign, three bytes
  EXPECT_GT(UiFont().Width("/home/j\xC3\xBCrgen/DRELM2S.DAT"), 0);
}

TEST_F(X11Text, Utf8IsDrawnAsCharacters) {
  const TFont& mono = FontFor(AboutMemo().Font);
  int cell = mono.Width("j"), width = 10 * cell, height = mono.Height();
  std::vector<char> umlaut = Ink(mono, "j\xC3\xBCrgen", width, height);
  std::vector<char> plain = Ink(mono, "jurgen", width, height);
  // The same ink but in the second cell, where the dots are; nothing beyond
  // the sixth cell, where a seventh glyph would stand.
  int differ = 0, inkedInside = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y * width + x);
      if (x >= 6 * cell + 1) {
        EXPECT_FALSE(umlaut[i]) << "ink at " << x << "," << y;
      }
      if (umlaut[i] != plain[i]) {
        ++differ;
        EXPECT_TRUE(x >= cell - 1 && x <= 2 * cell) << "difference at " << x << "," << y;
      }
      inkedInside += umlaut[i];
    }
  }
  EXPECT_GT(differ, 0);
  EXPECT_GT(inkedInside, 6 * 4);
}

TEST_F(X11Text, EveryAboutLineShowsUnwrapped) {
  const Forms::TMemoDefinition& memo = AboutMemo();
  std::vector<std::string> lines(memo.Lines.begin(), memo.Lines.end());
  EXPECT_EQ(MemoRows(memo, lines), lines);
}

TEST_F(X11Text, ALongLineStillWraps) {
  const Forms::TMemoDefinition& memo = AboutMemo();
  std::vector<std::string> rows = MemoRows(memo, {std::string(60, '-')});
  EXPECT_GE(rows.size(), 2u);
}

}  // namespace
