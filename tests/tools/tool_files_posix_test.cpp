// The tools' files on a POSIX system: pipes and devices refused without
// blocking, read errors and oversized files reported, a full disk and a
// signal leaving the old output and no temporary file, names at the folder's
// limit written, links, live or dangling, written through, and a file
// rewritten in place keeping its mode, owner and group.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/io/atomic_file.h"
#include "tools/io/whole_file.h"
#include "tools/shapes/shapes_tool.h"

namespace {

class ToolFilesTest : public FixtureDir {
 protected:
  std::string Fifo(const std::string& name) {
    std::string path = Path(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  size_t Entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  // Runs f in a child process and returns how the child ended.
  template <typename F>
  static int InChild(F f) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(ToolFilesTest, WhatIsNotARegularFileIsRefusedBeforeAnyRead) {
  struct Case {
    std::string path, error;
  };
  const Case cases[] = {
      {Fifo("pipe"), "it is not a regular file"},  // would wait for a writer for ever
      {"/dev/zero", "it is not a regular file"},   // would be read until memory runs out
      {"/dev/urandom", "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {dir_.string(), "it is a folder"},
      {Path("missing"), "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "stale", error;
    EXPECT_FALSE(ToolIo::ReadWholeFile(c.path, bytes, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes, "");
  }
}

TEST_F(ToolFilesTest, ReadErrorsAndOversizedFilesAreMessages) {
  std::string bytes, error;
  // Reading this process's memory at address 0 fails with EIO.
  EXPECT_FALSE(ToolIo::ReadWholeFile("/proc/self/mem", bytes, error));
  EXPECT_EQ(error, "I/O error 1117");
  // A sparse file far larger than the memory is refused by its length.
  {
    std::ofstream(Path("huge"));
    std::filesystem::resize_file(Path("huge"), uintmax_t{1} << 40);
  }
  EXPECT_FALSE(ToolIo::ReadWholeFile(Path("huge"), bytes, error));
  EXPECT_EQ(error, "it is 1099511627776 bytes, more than 67108864 bytes, the most a tool reads");
  // A file whose length the system does not tell is held to the limit as it is read.
  EXPECT_FALSE(ToolIo::ReadWholeFile("/proc/self/maps", bytes, error, 10));
  EXPECT_EQ(error, "it holds more than 10 bytes, the most a tool reads");
  Write("ten", "0123456789");
  EXPECT_TRUE(ToolIo::ReadWholeFile(Path("ten"), bytes, error, 10));
  EXPECT_EQ(bytes, "0123456789");
  Write("eleven", "0123456789a");
  EXPECT_FALSE(ToolIo::ReadWholeFile(Path("eleven"), bytes, error, 10));
}

TEST_F(ToolFilesTest, DrelmShapesReportsEveryUnreadableInput) {
  std::string fifo = Fifo("pipe");
  Write("huge", "");
  std::filesystem::resize_file(Path("huge"), uintmax_t{1} << 40);
  const std::vector<std::vector<std::string>> cases = {
      {"info", fifo}, {"info", "/dev/zero"}, {"info", "/proc/self/mem"}, {"info", Path("huge")},
      {"from-text", fifo, Path("out.dat")}, {"from-text", "/dev/urandom", Path("out.dat")},
      {"to-text", fifo, Path("out.dat")}, {"to-text", "/dev/zero", Path("out.dat")},
      {"cat", "/dev/zero", fifo, Path("out.dat")}, {"pick", fifo, "0", Path("out.dat")},
      {"pick", Path("huge"), "0", Path("out.dat")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    std::ostringstream out, err;
    EXPECT_EQ(ShapesTool::Run(args, out, err), ShapesTool::kExitProblem);
    EXPECT_EQ(err.str().rfind("drelm-shapes: cannot read \"" + args[1] + "\": ", 0), 0u) << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
}

TEST_F(ToolFilesTest, AFullDiskLeavesTheOldLibraryAndNoTemporaryFile) {
  // Every command that writes, each with more to write than the disk holds.
  std::ostringstream made, unused;
  ASSERT_EQ(ShapesTool::Run({"make", Path("in.dat")}, made, unused), 0) << unused.str();
  std::string in = Path("in.dat"), path = Path("DRELM2S.DAT");
  const std::vector<std::vector<std::string>> cases = {
      {"make", path}, {"cat", in, in, path}, {"pick", in, "0,1,2", path}, {"to-text", in, path},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    Write("DRELM2S.DAT", "a library that works");
    // The file-size limit stands in for a full disk: writes past it fail.
    int status = InChild([&] {
      struct rlimit limit {8192, 8192};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::ostringstream out, err;
      int code = ShapesTool::Run(args, out, err);
      bool told = err.str().rfind("drelm-shapes: cannot write \"" + path + "\": ", 0) == 0;
      return code == ShapesTool::kExitProblem && told ? 0 : 10 + code;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(path), "a library that works");
    EXPECT_EQ(Entries(), 2u);
  }
}

TEST_F(ToolFilesTest, NamesUpToTheFoldersLimitAreWritten) {
  // The temporary file beside a name this long would have a longer one,
  // past the folder's limit of 255 bytes, unless it is cut short.
  const long limit = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  ASSERT_EQ(limit, 255);
  std::string two_bytes;
  for (int k = 0; k < 127; ++k) two_bytes += "\xc3\xa9";  // 254 bytes of e-acute
  struct Case {
    std::string name;
    bool ok;
  };
  const Case cases[] = {
      {std::string(247, 'a'), true}, {std::string(248, 'b'), true}, {std::string(255, 'c'), true},
      {two_bytes + "x", true},       {std::string(256, 'd'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    std::string error;
    EXPECT_EQ(ToolIo::WriteWholeFile(Path(c.name), "bytes", error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(Read(Path(c.name)), "bytes");
      EXPECT_EQ(Names(), std::vector<std::string>{c.name});
      std::filesystem::remove(Path(c.name));
    } else {
      EXPECT_EQ(error, "File name too long");
      EXPECT_EQ(Entries(), 0u);
    }
  }
}

TEST_F(ToolFilesTest, ASignalRemovesTheTemporaryFile) {
  Write("out.gif", "old");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    int status = InChild([&] {
      ToolIo::AtomicFile file;
      if (!file.Open(Path("out.gif")) || !file.Write("half a picture")) return 3;
      ::raise(sig);
      return 4;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(Read(Path("out.gif")), "old");
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_F(ToolFilesTest, TheOutputGetsTheModeOfANewFileAndLinksAreFollowed) {
  mode_t mask = ::umask(022);
  std::string error;
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("new.dat"), "x", error)) << error;
  EXPECT_EQ(std::filesystem::status(Path("new.dat")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  ::umask(mask);
  Write("real.dat", "old");
  std::filesystem::create_symlink(Path("real.dat"), Path("link.dat"));
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("link.dat"), "new", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.dat")));
  EXPECT_EQ(Read(Path("real.dat")), "new");
  // A dangling link is written through as a live one: through a chain of
  // links, each relative to its own folder, to the file at its end.
  std::filesystem::create_directories(Path("in"));
  std::filesystem::create_symlink("in/hop.dat", Path("dangling.dat"));
  std::filesystem::create_symlink("made.dat", Path("in/hop.dat"));
  ASSERT_TRUE(ToolIo::WriteWholeFile(Path("dangling.dat"), "made", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.dat")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("in/hop.dat")));
  EXPECT_EQ(Read(Path("in/made.dat")), "made");
  // A loop of links leads to no file.
  std::filesystem::create_symlink("loop-b", Path("loop-a"));
  std::filesystem::create_symlink("loop-a", Path("loop-b"));
  EXPECT_FALSE(ToolIo::WriteWholeFile(Path("loop-a"), "x", error));
  EXPECT_EQ(error, "Too many levels of symbolic links");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("loop-a")));
  // A device is never replaced by a file.
  ToolIo::AtomicFile device;
  EXPECT_FALSE(device.Open("/dev/null"));
  EXPECT_EQ(device.Error(), "it is not a regular file");
}

TEST_F(ToolFilesTest, ARewriteInPlaceKeepsModeOwnerAndGroupAndRefusesWhatTheCallerMayNotWrite) {
  // "drelm-shapes pick FILE 0,1 FILE", as the caller and, where the tests
  // run as root, as nobody too, in a folder both may write: what cp would
  // keep of a file it writes into is kept, and what cp would refuse to
  // write is refused, leaving the file as it was.
  const passwd* nobody_entry = ::getpwnam("nobody");
  ASSERT_NE(nobody_entry, nullptr);
  const uid_t me = ::geteuid(), nobody = nobody_entry->pw_uid;
  const gid_t my_group = ::getegid(), nobodys_group = nobody_entry->pw_gid;
  const bool root = me == 0;
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  std::ostringstream made, unused;
  ASSERT_EQ(ShapesTool::Run({"make", Path("made.dat")}, made, unused), 0) << unused.str();
  const std::string path = Path("lib.dat");
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner, writer;
    bool written;
    uid_t owner_after;
    gid_t group_after;
  };
  const Case cases[] = {
      {"private", 0600, me, me, true, me, my_group},
      {"group and others", 0754, me, me, true, me, my_group},
      {"read-only", 0444, me, me, root, me, my_group},  // root may write any file, as cp does
      {"another's, kept by root", 0640, nobody, 0, true, nobody, nobodys_group},
      {"read-only, by nobody", 0444, nobody, nobody, false, nobody, nobodys_group},
      // nobody may not give the file root's name or group: it becomes nobody's.
      {"root's, written by nobody", 0666, 0, nobody, true, nobody, nobodys_group},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!root && (c.owner != me || c.writer != me)) continue;  // only root may make these
    std::filesystem::copy_file(Path("made.dat"), path, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner == me ? my_group : c.owner == 0 ? 0 : nobodys_group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string before = Read(path);
    const std::string err = Path("err.txt");
    int status = InChild([&] {
      if (c.writer != me && (::setgroups(0, nullptr) != 0 || ::setgid(nobodys_group) != 0 || ::setuid(c.writer) != 0))
        return 100;
      std::ostringstream out, why;
      const int code = ShapesTool::Run({"pick", path, "0,1", path}, out, why);
      std::ofstream(err) << why.str();
      return code;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    if (c.written) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << Read(err);
      EXPECT_NE(Read(path), before);
    } else {
      EXPECT_EQ(WEXITSTATUS(status), ShapesTool::kExitProblem);
      EXPECT_EQ(Read(err), "drelm-shapes: cannot write \"" + path + "\": Permission denied\n");
      EXPECT_EQ(Read(path), before);
    }
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, c.owner_after);
    EXPECT_EQ(st.st_gid, c.group_after);
    std::filesystem::remove(err);
    EXPECT_EQ(Names(), (std::vector<std::string>{"lib.dat", "made.dat"}));  // no temporary file left
  }
}

}  // namespace
