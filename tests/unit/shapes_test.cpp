/*
 * Checks how LoadShapes reads a library file of 5760-byte records into the shared Drelmu::Shapes
 * and LastShape, with a halt turned into an exception and dialogs captured by a stub. Each test
 * works in its own temporary folder, and TearDown resets the shared state. Whole records load
 * silently, and a trailing partial record raises code 100 with its missing bytes zeroed. A file
 * that can't be opened shows one dialog and halts with code 1.
 */
#include "saver/shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/halt.h"
#include "rtl/inout_error.h"
#include "tests/support/dialogs_stub.h"

namespace fs = std::filesystem;

namespace {

struct Halted {
  int code;
};
// Throwing here, rather than ending the process, lets a test catch the halt and check its code.
void ThrowOnHalt(int code) { throw Halted{code}; }

class LoadShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test's name together give each test its own folder.
    dir_ = fs::temp_directory_path() / ("drelm-shapes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    DialogsStub::Shown().clear();
    Rtl::SetHaltHook(ThrowOnHalt);
  }
  void TearDown() override {
    Rtl::SetHaltHook(nullptr);
    Drelmu::Shapes.clear();
    Drelmu::LastShape = 0;
    std::error_code ec;
    // Owner permissions are added back first, because ReadOnlyFileLoads strips write access and
    // remove_all could then fail.
    for (auto& p : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // A file of n bytes where byte k holds k mod 251.
  std::string MakeFile(size_t n) {
    // The name is fixed, so a second call in the same test overwrites the earlier file; the loops
    // rely on that.
    std::string path = (dir_ / "DRELM2S.DAT").string();
    std::ofstream out(path, std::ios::binary);
    for (size_t k = 0; k < n; ++k) out.put(static_cast<char>(k % 251));
    return path;
  }
  static uint8_t ByteOf(const Drelmu::TShape& shape, size_t k) { return reinterpret_cast<const uint8_t*>(&shape)[k]; }

  fs::path dir_;
};

TEST_F(LoadShapesTest, CompleteRecordsLoadSilently) {
  for (size_t records : {0u, 1u, 2u}) {
    std::string path = MakeFile(records * 5760);
    Drelmu::LoadShapes(path);
    ASSERT_EQ(Drelmu::Shapes.size(), records);
    EXPECT_EQ(Drelmu::LastShape, static_cast<int32_t>(records) - 1);
    // The stride of 997 samples bytes across record boundaries: k = 5760 is byte 0 of record 1 and
    // must hold 5760 mod 251 = 238.
    for (size_t k = 0; k < records * 5760; k += 997) EXPECT_EQ(ByteOf(Drelmu::Shapes[k / 5760], k % 5760), k % 251);
  }
  EXPECT_TRUE(DialogsStub::Shown().empty());
}

TEST_F(LoadShapesTest, PartialRecordRaisesReadBeyondEndWithTheRestZeroFilled) {
  // 5761 gives one whole record plus one byte (complete 1, filled 1); 100 gives no whole record
  // (complete 0, filled 100).
  for (size_t size : {5761u, 100u}) {
    Drelmu::LastShape = 77;
    std::string path = MakeFile(size);
    try {
      Drelmu::LoadShapes(path);
      FAIL() << size;
    } catch (const Rtl::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 100);
      EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    size_t complete = size / 5760;
    ASSERT_EQ(Drelmu::Shapes.size(), complete + 1) << size;
    const Drelmu::TShape& partial = Drelmu::Shapes.back();
    size_t filled = size % 5760;
    for (size_t k = 0; k < filled; ++k) EXPECT_EQ(ByteOf(partial, k), (complete * 5760 + k) % 251);
    for (size_t k = filled; k < 5760; ++k) ASSERT_EQ(ByteOf(partial, k), 0) << k;
    // On the error, LastShape keeps the value it had before the load.
    EXPECT_EQ(Drelmu::LastShape, 77);  // left as it was
  }
  EXPECT_TRUE(DialogsStub::Shown().empty());
}

TEST_F(LoadShapesTest, UnopenableFileIsReportedAndEndsWithCodeOne) {
  const std::string missing = (dir_ / "missing" / "DRELM2S.DAT").string();
  // A folder carrying the library's name is another path that can't be opened as a file.
  const std::string folder = dir_.string() + "/DRELM2S.DAT";
  fs::create_directories(folder);
  for (const std::string& path : {missing, folder}) {
    DialogsStub::Shown().clear();
    try {
      Drelmu::LoadShapes(path);
      FAIL() << path;
    } catch (const Halted& h) {
      EXPECT_EQ(h.code, 1);
    }
    ASSERT_EQ(DialogsStub::Shown().size(), 1u);
    EXPECT_EQ(DialogsStub::Shown()[0], "Can not load the file \"" + path + "\"");
  }
}

TEST_F(LoadShapesTest, ReadOnlyFileLoads) {
  std::string path = MakeFile(2 * 5760);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Drelmu::LoadShapes(path);
  EXPECT_EQ(Drelmu::Shapes.size(), 2u);
  EXPECT_TRUE(DialogsStub::Shown().empty());
}

TEST(ShapePoint, DecodesTheFileLayoutDirectly) {
  // The fields are read as little-endian: four 0xFF bytes give X = -1, 0x2C 0x01 gives Y = 300,
  // and the sixteenth byte is not checked.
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
