// The loader on a POSIX system: a named pipe or a device as the library is a
// file that cannot be opened, told at once instead of blocking in open() or
// reading for ever.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "rtl/file.h"
#include "rtl/inout_error.h"
#include "saver/library_loader.h"

namespace {

TEST(LoadShapesPosix, PipesAndDevicesCannotBeLoaded) {
  auto dir = std::filesystem::temp_directory_path() /
             ("drelm-shapes-posix-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  std::string fifo = (dir / "DRELM2S.DAT").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    Rtl::RawFile file;
    EXPECT_EQ(file.OpenRead(path), 5);
    EXPECT_FALSE(file.IsOpen());
    std::vector<Drelmu::TShape> shapes;
    EXPECT_FALSE(Drelmu::LoadShapes(path, shapes));
    EXPECT_TRUE(shapes.empty());
  }
  std::filesystem::remove_all(dir);
}

TEST(RawFilePosix, ReadErrorsCarryTheRunTimesNumbers) {
  // EIO, which shares its number with "File access denied", is the system's
  // device error; the text says so.
  Rtl::RawFile file;
  ASSERT_EQ(file.OpenRead("/proc/self/mem"), 0);
  char byte;
  try {
    file.Read(&byte, 1);
    FAIL();
  } catch (const Rtl::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 1117);
    EXPECT_STREQ(e.what(), "I/O error 1117");
  }
}

}  // namespace
