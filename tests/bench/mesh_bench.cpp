// drelm-shapes from-mesh beside Assimp alone, on a binary PLY of a million
// triangles that this benchmark writes (a torus, 500 x 1000 quads): sampling
// the shape must cost little beside reading the file. Prints the medians of
// a few runs each and their ratio; asserts nothing. The times are the
// process's processor time (both are single-threaded), so other work on a
// shared machine does not blur the ratio.
#include <assimp/scene.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tools/shapes/shapes_tool.h"

namespace {

constexpr int kRings = 500, kSides = 1000;  // 2 x 500 x 1000 triangles
constexpr int kRuns = 5;

void WriteTorus(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "ply\nformat binary_little_endian 1.0\nelement vertex " << kRings * kSides
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << 2 * kRings * kSides
      << "\nproperty list uchar int vertex_indices\nend_header\n";
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSides; ++j) {
      double u = 2 * M_PI * i / kRings, v = 2 * M_PI * j / kSides;
      float p[3] = {float((3 + std::cos(v)) * std::cos(u)), float(std::sin(v)), float((3 + std::cos(v)) * std::sin(u))};
      out.write(reinterpret_cast<const char*>(p), sizeof p);
    }
  auto index = [](int i, int j) { return int32_t((i % kRings) * kSides + j % kSides); };
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSides; ++j) {
      int32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
      const int32_t tris[2][3] = {{a, b, c}, {a, c, d}};
      for (const auto& tri : tris) {
        out.put(3);
        out.write(reinterpret_cast<const char*>(tri), sizeof tri);
      }
    }
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <typename F>
double MedianMs(F run) {
  std::vector<double> ms;
  for (int k = 0; k < kRuns; ++k) {
    double start = CpuMs();
    run();
    ms.push_back(CpuMs() - start);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  const auto dir = std::filesystem::temp_directory_path() / ("drelm-mesh-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string ply = (dir / "torus.ply").string(), out = (dir / "torus.dat").string();
  WriteTorus(ply);
  bool ok = true;
  auto assimp = [&] {
    Assimp::Importer importer;
    ok = importer.ReadFile(ply, 0) != nullptr && ok;
  };
  auto from_mesh = [&] {
    std::ostringstream sink_out, sink_err;
    int code = ShapesTool::Run({"from-mesh", ply, out}, sink_out, sink_err);
    ok = code != ShapesTool::kExitUsage && std::filesystem::exists(out) && ok;  // one shape: written, with a warning
  };
  assimp();  // the file into the page cache
  double read_ms = MedianMs(assimp), whole_ms = MedianMs(from_mesh);
  std::printf("from-mesh on a binary PLY of %d triangles (%.0f MB): %.0f ms; Assimp reading it alone: %.0f ms "
              "(processor time, medians of %d); "
              "ratio %.2f (target: at most 1.5)%s\n",
              2 * kRings * kSides, double(std::filesystem::file_size(ply)) / 1e6, whole_ms, read_ms, kRuns, whole_ms / read_ms,
              ok ? "" : "  [a run FAILED]");
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
