// The X11 backend's text on a real X server (run under Xvfb by
// x11_with_display.sh): the fonts fontconfig gives, UTF-8 passed to Xft as
// it is, bytes that start no character shown as U+FFFD, the about text laid
// out in the memo without a wrapped line at any usual density, and a box's
// text wrapped within the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/platform.h"
#include "forms/x11_box.h"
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

// Each byte that starts no character becomes one U+FFFD, and what follows
// it stays.
TEST_F(X11Text, InvalidBytesShowAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"j\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x98\x80", "j\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"j\xFCrgen", "j" + r + "rgen"},                  // Latin-1
      {"a\x80\xBFz", "a" + r + r + "z"},               // continuations alone
      {"end\xC3", "end" + r},                          // cut short at the end
      {"\xE2\x82x", r + r + "x"},                      // cut short before a letter
      {"\xC0\xAF", r + r},                             // a longer form than needed
      {"\xED\xA0\x80", r + r + r},                     // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},             // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", r + r + r + r + r},     // five bytes
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShowableText(text), shown) << text;
}

// Xft stops at such a byte: what follows it must still be measured and drawn.
TEST_F(X11Text, TextAfterAnInvalidByteIsDrawn) {
  const TFont& mono = FontFor(AboutMemo().Font);
  int cell = mono.Width("j"), width = 10 * cell, height = mono.Height();
  EXPECT_EQ(mono.Width("j\xFFrgen"), 6 * cell);
  EXPECT_EQ(Ink(mono, "j\xFFrgen", width, height), Ink(mono, "j\xEF\xBF\xBDrgen", width, height));
  std::vector<char> ink = Ink(mono, "j\xFFrgen", width, height);
  int lastCell = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 5 * cell; x < 6 * cell; ++x) lastCell += ink[static_cast<size_t>(y * width + x)];
  EXPECT_GT(lastCell, 4) << "the \"n\" after the byte is inked";
}

TEST_F(X11Text, ABoxShowsAPathWithAnInvalidByte) {
  TBoxLayout box = LayOutBox("Can not load the file \"/home/j\xFCrgen/DRELM2S.DAT\"", true);
  std::string shown = "Can not load the file \"/home/j\xEF\xBF\xBDrgen/DRELM2S.DAT\"";
  EXPECT_EQ(box.Text, shown);
  EXPECT_EQ(box.Lines, std::vector<std::string>{shown});
  EXPECT_GE(box.Width - box.TextX, UiFont().Width(shown));
}

// A box's lines: each within the box, the box within the screen, and
// together the whole text. A path has no blank to break at; before it, the
// line breaks at the last blank.
TEST_F(X11Text, ABoxWrapsALongPathWithinTheScreen) {
  constexpr int kBoxMargin = 12;  // right of the text, as left of it
  std::string path = "/";
  while (path.size() < 3869) path += "deep-folder-" + std::to_string(path.size()) + "/";
  path += "DRELM2S.DAT";
  std::string text = "Can not load the file \"" + path + "\"";
  for (bool icon : {false, true}) {
    TBoxLayout box = LayOutBox(text, icon);
    EXPECT_LE(box.Width, ScreenWidth() * 3 / 4);
    EXPECT_LE(box.Height, ScreenHeight());
    ASSERT_GT(box.Lines.size(), 10u);
    EXPECT_EQ(box.Lines[0], "Can not load the file");
    std::string joined = box.Lines[0] + " ";
    for (size_t i = 0; i < box.Lines.size(); ++i) {
      EXPECT_LE(box.TextX + UiFont().Width(box.Lines[i]) + kBoxMargin, box.Width) << i;
      if (i > 0) joined += box.Lines[i];
    }
    EXPECT_EQ(joined, text);
  }
}

// At the design's density and at the desktops' usual scales: the memo, its
// font and its scroll bar grow together, and no line wraps at any of them.
TEST_F(X11Text, EveryAboutLineShowsUnwrapped) {
  const Forms::TMemoDefinition& memo = AboutMemo();
  std::vector<std::string> lines(memo.Lines.begin(), memo.Lines.end());
  for (int dpi : {96, 120, 144, 168, 192, 288}) EXPECT_EQ(MemoRows(memo, lines, dpi), lines) << dpi << " DPI";
}

TEST_F(X11Text, ALongLineStillWraps) {
  const Forms::TMemoDefinition& memo = AboutMemo();
  std::vector<std::string> rows = MemoRows(memo, {std::string(60, '-')});
  EXPECT_GE(rows.size(), 2u);
}

}  // namespace
