// The platform-neutral pieces the backends draw with: word wrapping, the
// decoding and scaling of the stored pictures, and the layout of the 96-DPI
// design at other densities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/dpi_scale.h"
#include "forms/picture.h"
#include "forms/text_wrap.h"

namespace {

// Every character one unit wide.
int Chars(std::string_view s) { return static_cast<int>(s.size()); }

struct WrapCase {
  const char* name;
  const char* line;
  int width;
  std::vector<std::string> rows;
};

class WrapLineTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapLineTest, BreaksAsAnEditControl) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(Forms::WrapLine(c.line, c.width, Chars), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLineTest,
    testing::Values(WrapCase{"EmptyLineKeepsItsRow", "", 10, {""}},
                    WrapCase{"NoBreakWhenItFits", "fits exactly", 12, {"fits exactly"}},
                    WrapCase{"AfterTheLastBlankThatFits", "one two three", 8, {"one two", "three"}},
                    WrapCase{"BlankAtTheEdgeBreaks", "one two three", 7, {"one two", "three"}},
                    WrapCase{"LongWordIsCut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                    WrapCase{"BlanksAtABreakVanish", "a   b", 2, {"a", "b"}},
                    WrapCase{"OnlyBlanksBeforeIsCut", "         http://x.org/", 12, {"         htt", "p://x.org/"}},
                    WrapCase{"OneCharacterARowAtLeast", "x", 0, {"x"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// Every UTF-8 character one unit wide; a cut-off sequence measures wider than
// anything, as a broken glyph would.
int Utf8Chars(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + len > s.size()) return 1000;
    ++n;
  }
  return n;
}

TEST(WrapLine, CutsBetweenUtf8Characters) {
  EXPECT_EQ(Forms::WrapLine("j\xC3\xBCrgen", 3, Utf8Chars), (std::vector<std::string>{"j\xC3\xBCr", "gen"}));
  EXPECT_EQ(Forms::WrapLine("\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", 1, Utf8Chars),
            (std::vector<std::string>{"\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}));
  // Even where not one character fits, a row holds a whole one.
  EXPECT_EQ(Forms::WrapLine("\xC3\xBC\xC3\xBC", 0, Utf8Chars), (std::vector<std::string>{"\xC3\xBC", "\xC3\xBC"}));
}

// A bitmap file: 14-byte file header, 40-byte info header, palette, rows;
// uncompressed unless another compression is named.
std::vector<uint8_t> Bitmap(int width, int height, int bpp, const std::vector<uint32_t>& palette,
                            const std::vector<uint8_t>& bits, uint32_t compression = 0) {
  std::vector<uint8_t> f(14 + 40);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, static_cast<uint32_t>(14 + 40 + palette.size() * 4));
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, static_cast<uint16_t>(bpp));
  put32(30, compression);
  put32(46, static_cast<uint32_t>(palette.size()));
  for (uint32_t c : palette)
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(c >> (8 * i)));
  f.insert(f.end(), bits.begin(), bits.end());
  put32(2, static_cast<uint32_t>(f.size()));
  return f;
}

TEST(DecodeBitmapFile, ReadsPalettedAndTrueColourRowsBottomUp) {
  // 2 x 2, 8 bits: bottom row indices 0, 1; top row 1, 0; rows padded to 4 bytes.
  auto paletted = Bitmap(2, 2, 8, {0x00FF0000, 0x000000FF}, {0, 1, 0, 0, 1, 0, 0, 0});
  Forms::TPicture p = Forms::DecodeBitmapFile(paletted);
  ASSERT_EQ(p.Width, 2);
  ASSERT_EQ(p.Height, 2);
  EXPECT_EQ(p.Pixels, (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF}));

  // 1 x 1, 24 bits, stored blue, green, red.
  Forms::TPicture t = Forms::DecodeBitmapFile(Bitmap(1, 1, 24, {}, {0x30, 0x20, 0x10, 0}));
  EXPECT_EQ(t.Pixels, std::vector<uint32_t>{0xFF102030});

  // 4 bits: two pixels a byte, high nibble first.
  Forms::TPicture n = Forms::DecodeBitmapFile(Bitmap(2, 1, 4, {0x000000, 0xFFFFFF}, {0x10, 0, 0, 0}));
  EXPECT_EQ(n.Pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000}));
}

TEST(DecodeBitmapFile, RefusesWhatItCannotRead) {
  auto good = Bitmap(2, 2, 8, {0, 0}, {0, 1, 0, 0, 1, 0, 0, 0});
  auto truncated = good;
  truncated.resize(truncated.size() - 1);
  auto compressed = Bitmap(2, 2, 8, {0, 0}, {0, 1, 0, 0, 1, 0, 0, 0}, 1);  // BI_RLE8
  auto notBitmap = good;
  notBitmap[0] = 'X';
  for (const auto& data : {truncated, compressed, notBitmap, std::vector<uint8_t>{}})
    EXPECT_TRUE(Forms::DecodeBitmapFile(data).Empty());
}

TEST(DecodeIconFile, MasksTransparentPixels) {
  // One 2 x 1 image of 4 bits: the DIB's height counts colour and mask rows.
  auto dib = Bitmap(2, 2, 4, {0x000000, 0x00FF00}, {0x11, 0, 0, 0});
  dib.erase(dib.begin(), dib.begin() + 14);  // no file header inside an icon
  dib.push_back(0x40);                       // mask row: the second pixel is transparent
  dib.insert(dib.end(), {0, 0, 0});
  std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 2, 1, 2, 0, 1, 0, 4, 0};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) ico.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(static_cast<uint32_t>(dib.size()));
  put32(22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  Forms::TPicture p = Forms::DecodeIconFile(ico);
  ASSERT_EQ(p.Width, 2);
  ASSERT_EQ(p.Height, 1);
  EXPECT_EQ(p.Pixels, (std::vector<uint32_t>{0xFF00FF00, 0x00000000}));
}

struct MulDivCase {
  int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZeroAsWindowsDoes) {
  const MulDivCase cases[] = {
      {501, 144, 96, 752},     // 751.5
      {263, 144, 96, 395},     // 394.5
      {-11, 144, 96, -17},     // -16.5: a font height
      {11, 144, 96, 17},       //
      {5, 1, 3, 2},            // 1.67
      {4, 1, 3, 1},            // 1.33
      {-5, 1, 3, -2},          //
      {7, 1, -2, -4},          // -3.5, the divisor's sign too
      {-7, -1, 2, 4},          //
      {0, 144, 96, 0},         //
      {1, 1, 0, -1},           // no divisor
      {INT32_MAX, 2, 1, -1},   // does not fit
      {INT32_MAX, 4, 4, INT32_MAX},  // the product is 64 bits wide
      {65536, 65536, 65536, 65536},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Forms::MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

struct BoundsCase {
  int left, top, width, height, dpi;
  Forms::TRect expected;
};

TEST(ScaleBounds, MovesEdgesSoThatTouchingControlsStillTouch) {
  const BoundsCase cases[] = {
      // The about dialog's picture and memo at 96, 120, 144 and 192 DPI.
      {4, 4, 256, 256, 96, {4, 4, 260, 260}},
      {264, 4, 237, 257, 96, {264, 4, 501, 261}},
      {4, 4, 256, 256, 120, {5, 5, 325, 325}},
      {264, 4, 237, 257, 120, {330, 5, 626, 326}},
      {4, 4, 256, 256, 144, {6, 6, 390, 390}},
      {264, 4, 237, 257, 144, {396, 6, 752, 392}},
      {4, 4, 256, 256, 192, {8, 8, 520, 520}},
      {264, 4, 237, 257, 192, {528, 8, 1002, 522}},
      // The edges are rounded, not the size: 1 wide at 1 gives 2, at 2 gives 1.
      {1, 0, 1, 1, 144, {2, 0, 3, 2}},
      {2, 0, 1, 1, 144, {3, 0, 5, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Forms::ScaleBounds(c.left, c.top, c.width, c.height, c.dpi), c.expected)
        << c.left << "," << c.top << " " << c.width << "x" << c.height << " at " << c.dpi;
  EXPECT_EQ(Forms::ScaleFont({"Courier New", -11}, 192).Height, -22);
  EXPECT_EQ(Forms::UsableDpi(0), Forms::kDesignDpi);
  EXPECT_EQ(Forms::UsableDpi(144), 144);
}

TEST(ScalePicture, AveragesThePixelsUnderEachNewOne) {
  // Opaque 2 x 1: black, white.
  Forms::TPicture p{2, 1, {0xFF000000, 0xFFFFFFFF}};
  EXPECT_EQ(Forms::ScalePicture(p, 2, 1).Pixels, p.Pixels);
  // Twice the size: each pixel a square of four.
  EXPECT_EQ(Forms::ScalePicture(p, 4, 2).Pixels,
            (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,
                                   0xFFFFFFFF, 0xFFFFFFFF}));
  // One and a half: the middle pixel covers half of each (255 / 2 rounds up).
  EXPECT_EQ(Forms::ScalePicture(p, 3, 1).Pixels, (std::vector<uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
  // Half: one pixel, the mean of both, alpha too.
  EXPECT_EQ(Forms::ScalePicture({2, 1, {0x00000000, 0xFF00FF00}}, 1, 1).Pixels, std::vector<uint32_t>{0x80008000});
  EXPECT_TRUE(Forms::ScalePicture(p, 0, 1).Empty());
  EXPECT_TRUE(Forms::ScalePicture({}, 3, 3).Empty());
}

}  // namespace
