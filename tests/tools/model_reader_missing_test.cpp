// A drelm-shapes built without the model reader (the Windows cross build)
// says so for from-mesh, and writes nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/shapes/shapes_tool.h"

namespace {

class ModelReaderMissingTest : public FixtureDir {};

TEST_F(ModelReaderMissingTest, FromMeshSaysItNeedsTheLinuxBuild) {
  std::ostringstream out, err;
  int code = ShapesTool::Run({"from-mesh", Write("cube.obj", "v 0 0 0\n"), Path("out.dat")}, out, err);
  EXPECT_EQ(code, ShapesTool::kExitProblem);
  EXPECT_NE(err.str().find("built without a 3D model reader; from-mesh needs the Linux build"), std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
}

}  // namespace
