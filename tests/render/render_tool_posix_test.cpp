// drelm-render when the disk fills up: the old picture stays, no temporary
// file is left, and the message gives the system's reason. The file-size
// limit of a child process stands in for the full disk.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/render/render_tool.h"

namespace fs = std::filesystem;

namespace {

class RenderToolPosixTest : public FixtureDir {};

TEST_F(RenderToolPosixTest, AFailedWriteLeavesTheOldPictureAndNoTemporaryFile) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"out.bmp", {"--frames", "3", "--size", "64x48", "--seed", "1"}},
      {"out.gif", {"--frames", "3", "--size", "64x48", "--seed", "1"}},
      {"out.png", {"--frames", "3", "--size", "256x192", "--seed", "1"}},
      {"sheet.png", {"--sheet"}},
  };
  for (const Case& c : cases) {
    const std::string& name = c.name;
    SCOPED_TRACE(name);
    std::ofstream(Path(name)) << "old";
    // The file-size limit stands in for a full disk, in a child process.
    pid_t pid = ::fork();
    if (pid == 0) {
      struct rlimit limit {1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::ostringstream out, err;
      std::vector<std::string> args = c.options;
      args.push_back(Path(name));
      int code = RenderTool::Run(args, DRELM_EMBLEM_LIBRARY, out, err);
      // With the system's reason (past the size limit, as on a full disk),
      // after the progress line on a slow machine.
      bool told = err.str().find(std::string("drelm-render: cannot write \"") + Path(name) + "\": File too large\n") !=
                  std::string::npos;
      ::_exit(code == RenderTool::kExitFailure && told ? 0 : 10 + code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(Path(name));
    std::string now(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(now == "old") << now.size() << " bytes";
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.bmp", "out.gif", "out.png", "sheet.png"}));
}

}  // namespace
