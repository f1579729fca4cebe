// Outputs are written whole or not at all: the target changes only when the
// new file is complete, and no temporary file is ever left behind.
#include "tools/io/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/fixture_dir.h"

namespace {

class AtomicFileTest : public FixtureDir {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommit) {
  Write("out.dat", "old");
  ToolIo::AtomicFile file;
  ASSERT_TRUE(file.Open(Path("out.dat"))) << file.Error();
  ASSERT_TRUE(file.Write("new "));
  ASSERT_GE(std::fputs("bytes", file.Stream()), 0);  // as a library writes through the stream
  EXPECT_EQ(Read(Path("out.dat")), "old");
  EXPECT_EQ(Names().size(), 2u);  // the target and the temporary file beside it
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_EQ(Read(Path("out.dat")), "new bytes");
  EXPECT_EQ(Names(), std::set<std::string>{"out.dat"});
}

TEST_F(AtomicFileTest, AnAbandonedWriteLeavesTheOldFileAndNothingElse) {
  Write("out.dat", "old");
  {
    ToolIo::AtomicFile file;
    ASSERT_TRUE(file.Open(Path("out.dat")));
    file.Write("half");
  }  // an error path returns without Commit
  EXPECT_EQ(Read(Path("out.dat")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"out.dat"});
  ToolIo::AtomicFile file;
  ASSERT_TRUE(file.Open(Path("new.dat")));
  file.Abandon();
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(Names(), std::set<std::string>{"out.dat"});
}

TEST_F(AtomicFileTest, TargetsThatCannotBeWrittenAreRefusedAtOpen) {
  std::filesystem::create_directories(Path("folder"));
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {Path("missing/out.dat"), ""},
      {Path("folder"), "it is a folder"},
      {Path("folder") + "/", "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ToolIo::AtomicFile file;
    EXPECT_FALSE(file.Open(c.path));
    EXPECT_FALSE(file.Error().empty());
    if (!c.error.empty()) {
      EXPECT_EQ(file.Error(), c.error);
    }
    std::string error;
    EXPECT_FALSE(ToolIo::WriteWholeFile(c.path, "x", error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Names(), std::set<std::string>{"folder"});
  EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
}

TEST_F(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
  ToolIo::AtomicFile file;
  ASSERT_TRUE(file.Open(Path("out.dat")));
  ASSERT_TRUE(file.Write("bytes"));
  // The target's name is taken by a folder holding a file before the commit.
  std::filesystem::create_directories(Path("out.dat"));
  Write("out.dat/inside", "x");
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(file.Error().empty());
  EXPECT_EQ(Names(), std::set<std::string>{"out.dat"});
  EXPECT_TRUE(std::filesystem::is_directory(Path("out.dat")));
}

TEST_F(AtomicFileTest, WriteWholeFileMakesAndReplacesFiles) {
  std::string error;
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("a.dat"), std::string("\0\1\2", 3), error)) << error;
  EXPECT_EQ(Read(Path("a.dat")), std::string("\0\1\2", 3));
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("a.dat"), "", error)) << error;
  EXPECT_EQ(Read(Path("a.dat")), "");
  EXPECT_EQ(Names(), std::set<std::string>{"a.dat"});
}

}  // namespace
