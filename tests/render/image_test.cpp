// The Windows pictures the renderer writes come back, through the decoder
// the program shows them with, as the colours that went in; a file of another
// depth or kind is refused rather than read as something else.
#include "tools/render/image.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/fixture_dir.h"

namespace {

class ImageTest : public FixtureDir {
 protected:
  std::string WriteWith(const std::string& name, const std::function<bool(const RenderTool::ByteSink&)>& writer) {
    std::string bytes;
    EXPECT_TRUE(writer([&](const void* data, size_t size) {
      bytes.append(static_cast<const char*>(data), size);
      return true;
    }));
    return Write(name, bytes);
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
};

// Four plain colours, which a palette of 16 or 256 holds exactly.
RenderTool::Rgb Quadrants(int width, int height) {
  RenderTool::Rgb image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int q = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
      const uint8_t colours[4][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
      image.Bytes.insert(image.Bytes.end(), colours[q], colours[q] + 3);
    }
  return image;
}

TEST_F(ImageTest, BitmapAndIconComeBackAsTheirColours) {
  RenderTool::Rgb picture = Quadrants(6, 4), icon = Quadrants(32, 32);
  RenderTool::Rgb bmp_back, ico_back;
  ASSERT_TRUE(RenderTool::ReadBmp8(WriteWith("p.bmp", [&](const RenderTool::ByteSink& f) { return RenderTool::WriteBmp8(f, picture); }),
                                   bmp_back));
  ASSERT_TRUE(RenderTool::ReadIco4(WriteWith("p.ico", [&](const RenderTool::ByteSink& f) { return RenderTool::WriteIco4(f, icon); }),
                                   ico_back));
  EXPECT_EQ(bmp_back.Width, 6);
  EXPECT_EQ(bmp_back.Height, 4);
  EXPECT_EQ(bmp_back.Bytes, picture.Bytes);  // top row first, red, green, blue
  EXPECT_EQ(ico_back.Width, 32);
  EXPECT_EQ(ico_back.Height, 32);
  EXPECT_EQ(ico_back.Bytes, icon.Bytes);
}

TEST_F(ImageTest, RefusesOtherDepthsAndKinds) {
  // A 1 x 1 true-colour bitmap: readable by the framework, but not 8-bit.
  std::vector<uint8_t> true_colour = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                      40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // info header
                                      0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0x30, 0x20, 0x10, 0};
  std::string bmp24 = WriteBytes("t.bmp", true_colour);
  std::string bmp8 = WriteWith("p.bmp", [&](const RenderTool::ByteSink& f) { return RenderTool::WriteBmp8(f, Quadrants(2, 2)); });
  std::vector<uint8_t> cut(true_colour.begin(), true_colour.begin() + 20);
  struct Case {
    const char* what;
    std::string path;
    bool icon;
  };
  const Case cases[] = {
      {"a 24-bit bitmap", bmp24, false},
      {"a bitmap as an icon", bmp8, true},
      {"a cut-off header", WriteBytes("cut.bmp", cut), false},
      {"an empty file", WriteBytes("empty.ico", {}), true},
      {"no file", Path("missing.bmp"), false},
  };
  for (const Case& c : cases) {
    RenderTool::Rgb image;
    EXPECT_FALSE(c.icon ? RenderTool::ReadIco4(c.path, image) : RenderTool::ReadBmp8(c.path, image)) << c.what;
  }
}

}  // namespace
