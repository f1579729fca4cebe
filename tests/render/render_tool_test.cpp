// drelm-render as its users meet it: options, exit codes, messages and the
// files it writes.
#include "tools/render/render_tool.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "saver/library_format.h"
#include "tests/support/fixture_dir.h"
#include "tools/render/image.h"

namespace fs = std::filesystem;

namespace {

class RenderToolTest : public FixtureDir {
 protected:
  // Clears both captured streams first, so a message from an earlier call in a loop cannot satisfy
  // a later check. The emblem library is the default shape library for every run.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RenderTool::Run(args, DRELM_EMBLEM_LIBRARY, out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(RenderToolTest, BadOptionsShowTheUsageAndExit2) {
  // Each case must be refused with the usage exit. They cover no output, an unknown or missing
  // extension, two outputs, and fps that is not positive, not finite or outside 0.001 to 1000000.
  // They also cover malformed or oversized sizes, zero or trailing text in counts, --every above
  // --frames, a start tick of 2^32 (4294967296), a negative seed, an icon size and an option left
  // without its value.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"out.jpg"},
      {"out"},
      {"a.png", "b.png"},
      {"--fps", "0", "out.png"},
      {"--fps", "-5", "out.png"},
      {"--fps", "fast", "out.png"},
      {"--fps", "inf", "out.png"},
      {"--size", "640", "out.png"},
      {"--size", "0x10", "out.png"},
      {"--size", "10x9999", "out.png"},
      {"--frames", "0", "out.png"},
      {"--frames", "12abc", "out.png"},
      {"--every", "0", "out.gif"},
      {"--every", "5", "--frames", "4", "out.gif"},
      {"--start-tick", "4294967296", "out.png"},
      {"--seed", "-1", "out.png"},
      {"--size", "16x16", "out.ico"},
      {"--colour", "red", "out.png"},
      {"out.png", "--frames"},
      // Numbers are digits and nothing else.
      {"--size", " 5x 5", "out.png"},
      {"--size", "+5x+5", "out.png"},
      {"--size", "5x5 ", "out.png"},
      {"--size", "x5", "out.png"},
      {"--frames", "+5", "out.png"},
      {"--frames", " 5", "out.png"},
      {"--frames", "99999999999999999999", "out.png"},
      {"--seed", "-0", "out.png"},
      {"--start-tick", "0x10", "out.png"},
      {"--fps", "1e-300", "out.png"},
      {"--fps", "1e3", "out.png"},
      {"--fps", " 60", "out.png"},
      {"--fps", "+60", "out.png"},
      {"--fps", "0x10", "out.png"},
      {"--fps", "nan", "out.png"},
      {"--fps", ".5", "out.png"},
      {"--fps", "5.", "out.png"},
      {"--fps", "0.0009", "out.png"},
      {"--fps", "1000000.5", "out.png"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(args), RenderTool::kExitUsage);
    // The usage goes to the error stream on a bad option, unlike --help below.
    EXPECT_NE(err_.str().find("usage: drelm-render [options] OUT"), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(fs::exists("out.png"));
}

TEST_F(RenderToolTest, HelpPrintsTheUsageOnStandardOutput) {
  EXPECT_EQ(Run({"--help"}), RenderTool::kExitOk);
  // rfind from position 0 is a starts-with test: the usage must be the first thing printed.
  EXPECT_EQ(out_.str().rfind("usage: drelm-render [options] OUT\n", 0), 0u) << out_.str();
  EXPECT_EQ(err_.str(), "");
}

TEST_F(RenderToolTest, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  // The exact ends of the fps range plus a fractional rate, on the smallest size, with seed
  // 4294967295, the largest 32-bit unsigned value.
  for (const char* fps : {"0.001", "1000000", "59.94", "7"}) {
    SCOPED_TRACE(fps);
    EXPECT_EQ(Run({"--fps", fps, "--frames", "2", "--size", "1x1", "--seed", "4294967295", Path("out.png")}), 0)
        << err_.str();
  }
}

TEST_F(RenderToolTest, AnOutputThatCannotBeWrittenFailsBeforeAnyFrameIsDrawn) {
  // Drawing a hundred million frames would take hours: the run must end at
  // once, whatever the kind of picture.
  fs::create_directories(Path("taken.png"));
  const std::vector<std::string> outputs = {Path("missing/out.png"), Path("missing/out.gif"),
                                            Path("missing/out.bmp"), Path("missing/out.ico"), Path("taken.png")};
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out);
    // A hundred million frames would only finish in time if the output were checked before
    // drawing. The message names the path and then, after ": ", the system's reason.
    EXPECT_EQ(Run({"--frames", "100000000", "--size", "32x32", out}), RenderTool::kExitFailure);
    EXPECT_EQ(err_.str().rfind("drelm-render: cannot write \"" + out + "\": ", 0), 0u) << err_.str();
  }
  // Only the directory made above remains: no output and no temporary file was created beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"taken.png"});
}

TEST_F(RenderToolTest, ALibraryOfFewerThanTwoShapesDrawsWithAWarning) {
  struct Case {
    size_t bytes;
    std::string warning;
  };
  // 5760 bytes is one whole shape record: zero bytes holds no shapes, and 5761 bytes below is a
  // partial record.
  for (const Case& c : {Case{0, "holds no shapes; the pictures show no points"},
                        Case{5760, "holds one shape; the pictures show it at rest"}}) {
    SCOPED_TRACE(c.bytes);
    std::ofstream(Path("few.dat"), std::ios::binary) << std::string(c.bytes, '\0');
    EXPECT_EQ(Run({"--shapes", Path("few.dat"), "--frames", "20", "--size", "16x16", Path("out.png")}), 0);
    // The progress line may follow on a slow machine.
    EXPECT_EQ(err_.str().rfind("drelm-render: warning: \"" + Path("few.dat") + "\" " + c.warning + "\n", 0), 0u)
        << err_.str();
    EXPECT_TRUE(fs::exists(Path("out.png")));
  }
}

TEST_F(RenderToolTest, ALibraryThatCannotBeOpenedGetsTheSaversMessageAndExit1) {
  EXPECT_EQ(Run({"--shapes", Path("missing.dat"), Path("out.png")}), RenderTool::kExitFailure);
  // This message has no "drelm-render: " prefix, unlike the partial-record and oversize messages.
  EXPECT_EQ(err_.str(), "Can not load the file \"" + Path("missing.dat") + "\"\n");
  EXPECT_FALSE(fs::exists(Path("out.png")));
}

TEST_F(RenderToolTest, APartialRecordIsTheSaversInputOutputError) {
  // One full 5760-byte record and one stray byte.
  std::ofstream(Path("short.dat"), std::ios::binary) << std::string(5761, '\0');
  EXPECT_EQ(Run({"--shapes", Path("short.dat"), Path("out.png")}), RenderTool::kExitFailure);
  EXPECT_EQ(err_.str(), "drelm-render: Can not load the file \"" + Path("short.dat") + "\": Read beyond end of file\n");
}

TEST_F(RenderToolTest, ALibraryPastTheLimitIsRefusedWithItsSize) {
  std::ofstream(Path("huge.dat"), std::ios::binary);
  // One byte over the limit, 67108865 against 67108864 in the message. resize_file extends the
  // file without writing the bytes.
  fs::resize_file(Path("huge.dat"), static_cast<uintmax_t>(Drelmu::kMaxLibraryBytes) + 1);  // sparse
  EXPECT_EQ(Run({"--shapes", Path("huge.dat"), Path("out.png")}), RenderTool::kExitFailure);
  EXPECT_EQ(err_.str(), "drelm-render: Can not load the file \"" + Path("huge.dat") +
                            "\": it is 67108865 bytes, more than 67108864 bytes, the most a shape library may hold\n");
  EXPECT_FALSE(fs::exists(Path("out.png")));
}

TEST_F(RenderToolTest, WritesEachKindOfPicture) {
  // PNG and BMP: the last frame at the given size; ICO: 32 x 32.
  struct Still {
    std::string name;
    int width, height;
  };
  // The upper-case OUT.BMP checks that the extension is matched regardless of case. The icon comes
  // out 32 x 32 although 64x48 is asked for.
  for (const Still& s : {Still{"out.png", 64, 48}, Still{"OUT.BMP", 64, 48}, Still{"out.ico", 32, 32}}) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(Run({"--seed", "3", "--frames", "5", "--size", "64x48", Path(s.name)}), 0) << err_.str();
    RenderTool::Rgb image;
    if (s.name == "out.png") {
      png_image png;
      std::memset(&png, 0, sizeof png);
      png.version = PNG_IMAGE_VERSION;
      // The simplified libpng API reads only the header here, which is enough for the size;
      // png_image_free releases what it allocated.
      ASSERT_TRUE(png_image_begin_read_from_file(&png, Path(s.name).c_str()));
      image.Width = int(png.width), image.Height = int(png.height);
      png_image_free(&png);
    } else if (s.name == "OUT.BMP") {
      ASSERT_TRUE(RenderTool::ReadBmp8(Path(s.name), image));
    } else {
      ASSERT_TRUE(RenderTool::ReadIco4(Path(s.name), image));
    }
    EXPECT_EQ(image.Width, s.width);
    EXPECT_EQ(image.Height, s.height);
  }
}

TEST_F(RenderToolTest, GifKeepsEveryKthFrameWithTheMatchingDelay) {
  struct Case {
    const char* fps;
    const char* every;
    int frames, images;
    std::vector<int> delays;  // hundredths of a second
  };
  // Images are frames divided by every, rounded down, as in 7 frames every 2 giving 3. Each delay
  // is every / fps seconds in hundredths: 2 / 50 gives 4. At 30 fps the ends are rounded on the
  // running time, 3.33, 6.67 and 10.00 giving 3, 7 and 10, hence the steps 3, 4 and 3.
  const Case cases[] = {
      {"50", "2", 7, 3, {4, 4, 4}},
      {"60", "1", 4, 4, {2, 2, 2, 2}},     // 1.67 each, never below 2
      {"30", "1", 3, 3, {3, 4, 3}},        // 3.33 each, the rounding carried
      {"10", "5", 10, 2, {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fps) + " fps, every " + c.every);
    ASSERT_EQ(Run({"--fps", c.fps, "--every", c.every, "--frames", std::to_string(c.frames), "--size", "40x30",
                   "--seed", "9", Path("out.gif")}),
              0)
        << err_.str();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(Path("out.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    // Slurping reads every image and its extensions into memory, which DGifSavedExtensionToGCB
    // needs to find each image's graphics control block.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 30);
    ASSERT_EQ(gif->ImageCount, c.images);
    std::vector<int> delays;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock gcb;
      ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
      delays.push_back(gcb.DelayTime);
    }
    EXPECT_EQ(delays, c.delays);
    DGifCloseFile(gif, &error);
  }
}

}  // namespace
