// The limits a model is read within, in from-mesh's child process, each set
// here the way a user sets one (ulimit), since the child keeps the user's
// limit where it is tighter than its own: textures decoded one at a time
// within a memory that could not hold them all, a texture that memory cannot
// hold named as memory, and a model that takes more processor time than it
// may ended with the limit named, as is one whose reading waits and takes no
// processor time at all. Files beside a model that are no regular files (a
// named pipe nobody writes, a folder) are notes, never a read that waits.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tests/tools/texture_pictures.h"
#include "tools/io/library_file.h"
#include "tools/shapes/shapes_tool.h"

namespace {

// AddressSanitizer ends a process whose allocation fails and holds freed
// memory back for a while, so there an address-space limit measures it,
// not the tool.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

struct Outcome {
  int code;
  std::string err;
};

class ModelLimitsTest : public FixtureDir {
 protected:
  // drelm-shapes with args, in a process of its own under the limit
  // resource at soft (the hard limit as it was); for RLIMIT_AS, soft is
  // added to the address space in use.
  Outcome RunLimited(int resource, rlim_t soft, const std::vector<std::string>& args) {
    const std::string err_path = Path("stderr.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
      rlimit limit{};
      ::getrlimit(resource, &limit);
      limit.rlim_cur = soft;
      if (resource == RLIMIT_AS) {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        limit.rlim_cur += pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
      }
      if (::setrlimit(resource, &limit) != 0) ::_exit(100);
      std::ostringstream out, err;
      const int code = ShapesTool::Run(args, out, err);
      std::ofstream(err_path) << err.str();
      ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(err_path)};
  }
};

TEST_F(ModelLimitsTest, TexturesAreDecodedOneAtATimeEachFileOnce) {
  // 200 materials, each with a texture of 2048 x 2048 pixels (12 MB
  // decoded): four files, each named 50 ways. Held all at once they would
  // take 2.4 GB; within a limit of 1 GB each file is decoded once, when the
  // points on it are coloured, and every point takes its texture's colour.
  const std::vector<std::vector<uint8_t>> colours = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}};
  std::filesystem::create_directories(Path("maps/sub"));
  for (size_t k = 0; k < colours.size(); ++k) {
    std::vector<uint8_t> pixels(size_t{2048} * 2048 * 3);
    for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = colours[k][p % 3];
    Write("maps/t" + std::to_string(k) + ".png", TexturePictures::Picture("png", 2048, 2048, pixels));
  }
  std::filesystem::create_symlink("t0.png", Path("maps/link.png"));
  std::string library;
  for (int m = 0; m < 200; ++m) {
    std::string name = "maps/t" + std::to_string(m % 4) + ".png";
    if (m == 4) name = "maps/link.png";  // another name for t0.png
    for (int dots = 0; dots < m / 4; ++dots) name = (dots % 2 ? "./" : "maps/sub/../../") + name;
    library += "newmtl m" + std::to_string(m) + "\nKd 1 1 1\nmap_Kd " + name + "\n";
  }
  Write("many.mtl", library);
  const std::string model = Write("many.obj", TexturePictures::SquaresObj(200, "many.mtl"));
  Outcome o = RunLimited(RLIMIT_AS, rlim_t{1} << 30, {"from-mesh", model, model, Path("out.dat")});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.err, "");
  std::string why;
  auto written = ToolIo::ReadLibrary(Path("out.dat"), why);
  ASSERT_TRUE(written) << why;
  std::set<std::vector<uint8_t>> seen;
  for (const auto& p : written->Shapes[0].Points) seen.insert({uint8_t(p.R), uint8_t(p.G), uint8_t(p.B)});
  EXPECT_EQ(seen, std::set<std::vector<uint8_t>>(colours.begin(), colours.end()));

  // Within less than a texture needs (one of 8192 x 8192 pixels, 200 MB
  // decoded, within 64 MiB), the model is refused for memory, naming the
  // limit, and the picture is not called damaged.
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer ends a process whose allocation fails";
  Write("maps/t1.png", TexturePictures::SolidPng(8192, 8192, colours[1]));
  o = RunLimited(RLIMIT_AS, rlim_t{64} << 20, {"from-mesh", model, model, Path("tight.dat")});
  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(std::regex_search(o.err, std::regex("^" + model + ": reading it needs more memory than the address-space "
                                                                "limit of [0-9]+ MiB \\(ulimit -v\\) allows\n$")))
      << o.err;
  EXPECT_FALSE(std::filesystem::exists(Path("tight.dat")));
}

TEST_F(ModelLimitsTest, AModelThatTakesTooLongIsEndedAndTheLimitNamed) {
  // Faces of 4000 corners are still Assimp's to triangulate, at the square
  // of their corners: these 80 cost it several seconds of processor time.
  // Under a limit of 1 s, the child is ended there.
  constexpr int kCorners = 4000, kFaces = 80;
  std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(kCorners) +
                    "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(kFaces) +
                    "\nproperty list ushort ushort vertex_indices\nend_header\n";
  for (int k = 0; k < kCorners; ++k) {
    const float p[3] = {float(std::cos(2 * M_PI * k / kCorners)), float(std::sin(2 * M_PI * k / kCorners)), 0};
    ply.append(reinterpret_cast<const char*>(p), sizeof p);
  }
  for (int f = 0; f < kFaces; ++f)
    for (int k = -1; k < kCorners; ++k) {
      const uint16_t index = uint16_t(k < 0 ? kCorners : (k + f) % kCorners);  // first the count
      ply.append(reinterpret_cast<const char*>(&index), sizeof index);
    }
  const std::string model = Write("slow.ply", ply);
  Outcome o = RunLimited(RLIMIT_CPU, 1, {"from-mesh", model, model, Path("out.dat")});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, model + ": reading it took more than 1 s of processor time\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
}

TEST_F(ModelLimitsTest, FilesBesideAModelThatAreNoRegularFilesAreNotes) {
  // Each is given as a named pipe nobody writes (opening one waits for a
  // writer, for ever) and as a folder. Under a processor-time limit of 1 s,
  // a read that waited would end after 10 s of real time with that limit
  // named, not with these notes.
  const std::string cube = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nvt 0.5 0.5\n"
                           "usemtl a\nf 1/1 2/1 3/1 4/1\nf 5/1 8/1 7/1 6/1\nf 1/1 5/1 6/1 2/1\nf 2/1 6/1 7/1 3/1\n"
                           "f 3/1 7/1 8/1 4/1\nf 4/1 8/1 5/1 1/1\n";
  const std::string gltf =
      R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 36, "uri": "side"}], "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}]})";
  struct Case {
    const char* name;
    std::string model;  // names the file "side"
    int code;           // from-mesh's, the model given twice
    std::string err;    // %s: the model's path, %r: why the file is not used
    size_t colours;     // how many colours the shape has: 1 for the material's, more for the ramp
  };
  const Case cases[] = {
      {"OBJ's material library", Write("lib.obj", "mtllib side\n" + cube), 0,
       "%s: note: the model names \"side\", %r: its materials' colours are unknown\n", 2},
      {"material library's texture", Write("tex.obj", "mtllib tex.mtl\n" + cube), 0,
       "%s: note: texture \"side\" %r; the material's colour stands in for it\n", 1},
      {"glTF's buffer", Write("buffer.gltf", gltf), 1,
       "%s: note: the model names \"side\", %r\n%s: not a 3D model Assimp can read (GLTF: could not open referenced "
       "file \"side\")\n", 0},
  };
  Write("tex.mtl", "newmtl a\nKd 0 1 0\nmap_Kd side\n");
  for (const bool pipe : {true, false}) {
    std::filesystem::remove_all(Path("side"));
    if (pipe) ASSERT_EQ(::mkfifo(Path("side").c_str(), 0600), 0) << std::strerror(errno);
    else std::filesystem::create_directory(Path("side"));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pipe ? " as a named pipe" : " as a folder"));
      std::filesystem::remove(Path("out.dat"));
      Outcome o = RunLimited(RLIMIT_CPU, 1, {"from-mesh", c.model, c.model, Path("out.dat")});
      EXPECT_EQ(o.code, c.code);
      std::string err;
      for (int twice = c.code == 0 ? 2 : 1; twice > 0; --twice) err += c.err;
      err = std::regex_replace(err, std::regex("%s"), c.model);
      const std::string reason = std::string(c.name).find("texture") != std::string::npos
                                     ? (pipe ? "is not a regular file" : "is a folder")
                                     : (pipe ? "which is not a regular file" : "which is a folder");
      EXPECT_EQ(o.err, std::regex_replace(err, std::regex("%r"), reason));
      // The model is read all the same where it can be: the material's
      // green, or the ramp for a material known by name alone.
      std::string why;
      auto written = ToolIo::ReadLibrary(Path("out.dat"), why);
      ASSERT_EQ(written.has_value(), c.code == 0) << why;
      if (!written) continue;
      EXPECT_EQ(written->Shapes.size(), 2u);
      std::set<std::vector<int>> seen;
      for (const auto& p : written->Shapes[0].Points) seen.insert({int(p.R), int(p.G), int(p.B)});
      if (c.colours == 1) EXPECT_EQ(seen, std::set<std::vector<int>>({{0, 255, 0}}));
      else EXPECT_GT(seen.size(), 1u);
    }
  }
}

TEST_F(ModelLimitsTest, AModelWhoseReadingWaitsIsEndedAfterItsRealTime) {
  // A model another program holds under a write lease (as a file server
  // does): opening it waits until that program lets go, or until the
  // system breaks the lease (lease-break-time, 45 s unless set otherwise).
  // The child takes no processor time meanwhile; under a processor-time
  // limit of 1 s it is ended after 10 s of real time, and the limit named.
  const std::string model = Write("leased.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const int fd = ::open(model.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The lease's break is told by SIGIO, whose default is the end of this
  // test; holding on is the point.
  struct sigaction ignore{}, before{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGIO, &ignore, &before);
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::sigaction(SIGIO, &before, nullptr);
    GTEST_SKIP() << "no lease on " << model << ": " << why;
  }
  int break_seconds = 45;
  std::ifstream("/proc/sys/fs/lease-break-time") >> break_seconds;
  Outcome o = RunLimited(RLIMIT_CPU, 1, {"from-mesh", model, Path("out.dat")});
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  ::close(fd);
  ::sigaction(SIGIO, &before, nullptr);
  if (break_seconds <= 10) GTEST_SKIP() << "the system breaks leases after " << break_seconds << " s";
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, model + ": reading it took more than 10 s of real time\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
}

}  // namespace
