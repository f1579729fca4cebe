// The loader on Windows: a device or a pipe as the library is a file that
// cannot be opened, as on every other system.
#include <windows.h>

#include <gtest/gtest.h>

#include "rtl/file.h"
#include "rtl/halt.h"
#include "saver/shapes.h"
#include "tests/support/dialogs_stub.h"

namespace {

struct Halted {
  int code;
};
void ThrowOnHalt(int code) { throw Halted{code}; }

TEST(LoadShapesWin32, PipesAndDevicesCannotBeLoaded) {
  const char* pipe_name = "\\\\.\\pipe\\drelm-shapes-test";
  HANDLE pipe = ::CreateNamedPipeA(pipe_name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  Rtl::SetHaltHook(ThrowOnHalt);
  for (const std::string& path : {std::string(pipe_name), std::string("NUL"), std::string("\\\\.\\NUL")}) {
    SCOPED_TRACE(path);
    Rtl::RawFile file;
    EXPECT_EQ(file.OpenRead(path), 5);
    DialogsStub::Shown().clear();
    try {
      Drelmu::LoadShapes(path);
      ADD_FAILURE() << "loaded";
    } catch (const Halted& h) {
      EXPECT_EQ(h.code, 1);
    }
    ASSERT_EQ(DialogsStub::Shown().size(), 1u);
    EXPECT_EQ(DialogsStub::Shown()[0], "Can not load the file \"" + path + "\"");
  }
  Rtl::SetHaltHook(nullptr);
  ::CloseHandle(pipe);
  Drelmu::Shapes.clear();
  Drelmu::LastShape = 0;
}

}  // namespace
