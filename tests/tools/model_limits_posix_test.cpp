// The limits a model is read within, in from-mesh's child process, each set
// here the way a user sets one (ulimit), since the child keeps the user's
// limit where it is tighter than its own: textures decoded one at a time
// within a memory that could not hold them all, a texture that memory cannot
// hold named as memory, and a model that takes more processor time than it
// may ended with the limit named.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
