// Loading the library from real files: complete records, a partial last
// record that raises "Read beyond end of file" with the rest zero-filled, a
// missing file or a folder that cannot load, a file past the size limit
// refused before it is read, a read-only file that loads, and a point decoded
// straight from the file's little-endian layout.
#include "saver/library_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/inout_error.h"

namespace fs = std::filesystem;

namespace {

class LoadShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("drelm-shapes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    for (auto& p : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // A file of n bytes where byte k holds k mod 251.
  std::string MakeFile(size_t n) {
    std::string path = (dir_ / "DRELM2S.DAT").string();
    std::ofstream out(path, std::ios::binary);
    for (size_t k = 0; k < n; ++k) out.put(static_cast<char>(k % 251));
    return path;
  }
  static uint8_t ByteOf(const Drelmu::TShape& shape, size_t k) { return reinterpret_cast<const uint8_t*>(&shape)[k]; }

  fs::path dir_;
  std::vector<Drelmu::TShape> shapes_;
};

TEST_F(LoadShapesTest, CompleteRecordsLoad) {
  shapes_.resize(3);  // emptied first
  for (size_t records : {0u, 1u, 2u}) {
    std::string path = MakeFile(records * 5760);
    EXPECT_TRUE(Drelmu::LoadShapes(path, shapes_));
    ASSERT_EQ(shapes_.size(), records);
    for (size_t k = 0; k < records * 5760; k += 997) EXPECT_EQ(ByteOf(shapes_[k / 5760], k % 5760), k % 251);
  }
}

TEST_F(LoadShapesTest, PartialRecordRaisesReadBeyondEndWithTheRestZeroFilled) {
  for (size_t size : {5761u, 100u}) {
    std::string path = MakeFile(size);
    try {
      (void)Drelmu::LoadShapes(path, shapes_);
      FAIL() << size;
    } catch (const Rtl::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 100);
      EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    size_t complete = size / 5760;
    ASSERT_EQ(shapes_.size(), complete + 1) << size;
    const Drelmu::TShape& partial = shapes_.back();
    size_t filled = size % 5760;
    for (size_t k = 0; k < filled; ++k) EXPECT_EQ(ByteOf(partial, k), (complete * 5760 + k) % 251);
    for (size_t k = filled; k < 5760; ++k) ASSERT_EQ(ByteOf(partial, k), 0) << k;
  }
}

TEST_F(LoadShapesTest, UnopenableFileCannotLoadAndTheMessageNamesIt) {
  const std::string missing = (dir_ / "missing" / "DRELM2S.DAT").string();
  const std::string folder = dir_.string() + "/DRELM2S.DAT";
  fs::create_directories(folder);
  for (const std::string& path : {missing, folder}) {
    shapes_.resize(1);
    EXPECT_FALSE(Drelmu::LoadShapes(path, shapes_)) << path;
    EXPECT_TRUE(shapes_.empty()) << path;
    EXPECT_EQ(Drelmu::CannotLoadMessage(path), "Can not load the file \"" + path + "\"");
  }
}

TEST_F(LoadShapesTest, ALibraryPastTheLimitIsRefusedBeforeAnythingIsRead) {
  // Sparse where the file system allows: the size is what is refused.
  std::string path = MakeFile(0);
  fs::resize_file(path, static_cast<uintmax_t>(Drelmu::kMaxLibraryBytes) + 1);
  shapes_.resize(1);
  try {
    (void)Drelmu::LoadShapes(path, shapes_);
    FAIL();
  } catch (const Drelmu::ELibraryTooLarge& e) {
    EXPECT_STREQ(e.what(), "it is 67108865 bytes, more than 67108864 bytes, the most a shape library may hold");
  }
  EXPECT_TRUE(shapes_.empty());
  // At the limit itself it loads.
  fs::resize_file(path, static_cast<uintmax_t>(Drelmu::kMaxLibraryBytes) / 5760 * 5760);
  EXPECT_TRUE(Drelmu::LoadShapes(path, shapes_));
  EXPECT_EQ(shapes_.size(), 11650u);
}

TEST_F(LoadShapesTest, ReadOnlyFileLoads) {
  std::string path = MakeFile(2 * 5760);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(Drelmu::LoadShapes(path, shapes_));
  EXPECT_EQ(shapes_.size(), 2u);
}

TEST(ShapePoint, DecodesTheFileLayoutDirectly) {
  const uint8_t entry[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 0x00, 0x00, 0x00, 0x80, 255, 0, 0, 0xAB};
  Drelmu::TShapePoint p;
  std::memcpy(&p, entry, sizeof p);
  EXPECT_EQ(p.X, -1);
  EXPECT_EQ(p.Y, 300);
  EXPECT_EQ(p.Z, INT32_MIN);
  EXPECT_EQ(p.R, 255);
  EXPECT_EQ(p.G, 0);
  EXPECT_EQ(p.B, 0);
}

}  // namespace
