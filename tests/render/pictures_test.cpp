// The committed about picture and icon are what the project's renderer makes
// of them now. Mesa's rasteriser may round a little differently on another
// processor, and the palette follows, so the pictures are compared by their
// colours, not their bytes: on each channel the mean difference over the
// whole picture stays within 3 levels and that over every 4 x 4 block within
// 24 levels.
#include "tools/render/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tools/render/image.h"
#include "tools/render/render_tool.h"

namespace fs = std::filesystem;

namespace {

bool Read(const std::string& path, RenderTool::Rgb& image) {
  return path.ends_with(".ico") ? RenderTool::ReadIco4(path, image) : RenderTool::ReadBmp8(path, image);
}

TEST(PicturesTest, CommittedResourcesMatchAFreshRender) {
  // A folder of this run's own: two trees' tests may run at once.
  std::string name = (fs::temp_directory_path() / "drelm-pictures-XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const fs::path dir = name;
  int checked = 0;
  for (const RenderTool::PictureJob& job : RenderTool::ProjectPictures(DRELM_EMBLEM_LIBRARY, "unused", "unused")) {
    if (!job.Resource) continue;
    SCOPED_TRACE(job.Path);
    std::string fresh_path = (dir / fs::path(job.Path).filename()).string();
    auto args = job.Args;
    args.push_back(fresh_path);
    std::ostringstream err;
    ASSERT_EQ(RenderTool::Run(args, "unused", err, err), 0) << err.str();
    RenderTool::Rgb committed, fresh;
    ASSERT_TRUE(Read(std::string(DRELM_SOURCE_DIR) + "/" + job.Path, committed));
    ASSERT_TRUE(Read(fresh_path, fresh));
    ASSERT_EQ(committed.Width, fresh.Width);
    ASSERT_EQ(committed.Height, fresh.Height);
    long total[3] = {};
    for (int by = 0; by < fresh.Height; by += 4)
      for (int bx = 0; bx < fresh.Width; bx += 4) {
        long block[3] = {};
        for (int y = by; y < by + 4; ++y)
          for (int x = bx; x < bx + 4; ++x)
            for (int k = 0; k < 3; ++k) {
              int d = int(committed.At(x, y)[k]) - int(fresh.At(x, y)[k]);
              block[k] += d;
              total[k] += std::abs(d);
            }
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(block[k]) / 16, 24) << "block at " << bx << ", " << by;
      }
    for (int k = 0; k < 3; ++k) EXPECT_LE(total[k] / (fresh.Width * fresh.Height), 3) << "channel " << k;
    ++checked;
  }
  EXPECT_EQ(checked, 2);  // the about picture and the icon
  fs::remove_all(dir);
}

TEST(PicturesTest, ResourcesHaveTheirFormats) {
  RenderTool::Rgb about, icon;
  ASSERT_TRUE(RenderTool::ReadBmp8(std::string(DRELM_SOURCE_DIR) + "/resources/about.bmp", about));  // 8-bit only
  EXPECT_EQ(about.Width, 256);
  EXPECT_EQ(about.Height, 256);
  ASSERT_TRUE(RenderTool::ReadIco4(std::string(DRELM_SOURCE_DIR) + "/resources/mainicon.ico", icon));  // 4-bit only
  EXPECT_EQ(icon.Width, 32);
  EXPECT_EQ(icon.Height, 32);
}

}  // namespace
