// The tools' files on Windows: a read-only file is refused as copy refuses
// it, left as it was, and a hidden one stays hidden when it is rewritten.
#include <windows.h>

#include <gtest/gtest.h>

#include <system_error>

#include "tests/support/fixture_dir.h"
#include "tools/io/atomic_file.h"

namespace {

class ToolFilesWin32Test : public FixtureDir {
 protected:
  DWORD Attributes(const std::string& name) const { return ::GetFileAttributesA(Path(name).c_str()); }
};

TEST_F(ToolFilesWin32Test, AReadOnlyFileIsRefusedAndAHiddenOneStaysHidden) {
  std::string error;
  Write("ro.dat", "old");
  ASSERT_TRUE(::SetFileAttributesA(Path("ro.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(ToolIo::WriteWholeFile(Path("ro.dat"), "new", error));
  EXPECT_EQ(error, std::system_category().message(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Read(Path("ro.dat")), "old");
  Write("hidden.dat", "old");
  ASSERT_TRUE(::SetFileAttributesA(Path("hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("hidden.dat"), "new", error)) << error;
  EXPECT_EQ(Read(Path("hidden.dat")), "new");
  EXPECT_TRUE(Attributes("hidden.dat") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Names(), (std::vector<std::string>{"hidden.dat", "ro.dat"}));
  ::SetFileAttributesA(Path("ro.dat").c_str(), FILE_ATTRIBUTE_NORMAL);  // for the folder's removal
}

}  // namespace
