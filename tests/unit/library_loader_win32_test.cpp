// The loader on Windows: a device or a pipe as the library is a file that
// cannot be opened, as on every other system.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "rtl/file.h"
#include "saver/library_loader.h"

namespace {

TEST(LoadShapesWin32, PipesAndDevicesCannotBeLoaded) {
  const char* pipe_name = "\\\\.\\pipe\\drelm-shapes-test";
  HANDLE pipe = ::CreateNamedPipeA(pipe_name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  for (const std::string& path : {std::string(pipe_name), std::string("NUL"), std::string("\\\\.\\NUL")}) {
    SCOPED_TRACE(path);
    Rtl::RawFile file;
    EXPECT_EQ(file.OpenRead(path), 5);
    std::vector<Drelmu::TShape> shapes;
    EXPECT_FALSE(Drelmu::LoadShapes(path, shapes));
    EXPECT_TRUE(shapes.empty());
  }
  ::CloseHandle(pipe);
}

}  // namespace
