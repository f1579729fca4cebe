// The texture decoder on a small picture of each format models ship with
// (its pixels, top row first, whatever the file's own row order), and on the
// files it refuses with the note's reason: another format, damaged files
// (cut short, or a JPEG's table too long for the decoder), and a header
// claiming more pixels than are read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/texture_pictures.h"
#include "tools/shapes/texture_decoder.h"

namespace {

using TexturePictures::Picture;

// Red, green on top; blue, white below.
const std::vector<uint8_t> kFour = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

TEST(TextureDecoderTest, ReadsEachFormatAndNamesWhatItRefuses) {
  const std::string png = Picture("png", 2, 2, kFour);
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;  // empty: read as kFour
    int tolerance = 0;    // how far a channel may be from kFour's
  };
  const Case cases[] = {
      {"PNG", png, ""},
      // After its header (33 bytes): a chunk of pixels that holds none.
      {"PNG whose first chunk of pixels is empty", png.substr(0, 33) + TexturePictures::PngChunk("IDAT") + png.substr(33), ""},
      {"JPEG", Picture("jpg", 2, 2, kFour), "", 8},
      {"TGA", Picture("tga", 2, 2, kFour), ""},
      {"BMP", Picture("bmp", 2, 2, kFour), ""},
      {"GIF", "GIF89a\2\0\2\0\0\0\0;", "is not a picture Drelm reads (PNG, JPEG, TGA or BMP)"},
      {"PNG cut in its pixels", png.substr(0, 40), "is a damaged PNG picture"},
      {"TGA cut in its last pixel", Picture("tga", 2, 2, kFour).substr(0, 18 + 11), "is a damaged TGA picture"},
      {"BMP cut in its last row", Picture("bmp", 2, 2, kFour).substr(0, 54 + 8 + 5), "is a damaged BMP picture"},
      {"JPEG of nothing but its marks", std::string("\xFF\xD8\xFF\xD9", 4), "is a damaged JPEG picture"},
      // 16 lengths of 17 codes: no table holds more than 256 (the decoder
      // would write them past its own).
      {"JPEG with a table of 272 codes", std::string("\xFF\xD8\xFF\xC4\x01\x23\x00", 7) + std::string(16, '\x11') +
       std::string(272, '\x01'), "is a damaged JPEG picture"},
      {"TGA header of 16384 x 8192 pixels", TexturePictures::TgaHeader(16384, 8192),
       "is too large (16384 x 8192 pixels; at most 67108864 are read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapesTool::Texture texture;
    EXPECT_EQ(ShapesTool::DecodeTexture(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), texture),
              c.problem);
    if (!c.problem.empty()) {
      EXPECT_TRUE(texture.Rgb.empty());
      continue;
    }
    EXPECT_EQ(texture.Width, 2);
    EXPECT_EQ(texture.Height, 2);
    ASSERT_EQ(texture.Rgb.size(), kFour.size());
    for (size_t k = 0; k < kFour.size(); ++k) EXPECT_LE(std::abs(texture.Rgb[k] - kFour[k]), c.tolerance) << "byte " << k;
  }
}

}  // namespace
