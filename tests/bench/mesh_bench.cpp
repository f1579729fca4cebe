// drelm-shapes from-mesh beside Assimp alone, on a binary PLY of a million
// triangles that this benchmark writes (a torus, 500 x 1000 quads): sampling
// the shape must cost little beside reading the file. Each round reads the
// file with Assimp alone, runs from-mesh's work whole (as its child process
// does), and runs its reader and sampler once more with their stages timed;
// the rounds alternate, so a change in the machine's load weighs on all
// three alike. Before them, the command itself, which reads in a child
// process, beside Assimp's read in a child process of its own. Prints the
// medians over the rounds and the ratios of the whole to the read; asserts
// nothing.
// The times are processor time (all of it single-threaded; from-mesh's
// child process counted in), so other work on a shared machine blurs them
// less than it would wall time.
#include <assimp/scene.h>

#include <sys/resource.h>
#include <sys/wait.h>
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
#include <iterator>
#include <sstream>
#include <vector>

#include "tools/shapes/mesh_reader.h"
#include "tools/shapes/model_child.h"
#include "tools/shapes/mesh_sampling.h"
#include "tools/shapes/shapes_tool.h"
#include "tools/shapes/stage_times.h"

namespace {

constexpr int kRings = 500, kSides = 1000;  // 2 x 500 x 1000 triangles
constexpr int kRounds = 7;
constexpr double kTarget = 1.3;  // the whole at most this many times the read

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

// The bench's own processor time and that of the children it has waited
// for: from-mesh reads each model in a child process.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  auto ms = [](const timeval& v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6 + ms(children.ru_utime) + ms(children.ru_stime);
}

template <typename F>
double TimedMs(F run) {
  double start = CpuMs();
  run();
  return CpuMs() - start;
}

double Median(std::vector<double> ms) {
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
  // The command as a user runs it: it reads the model in a child process.
  auto command = [&] {
    std::ostringstream sink_out, sink_err;
    int code = ShapesTool::Run({"from-mesh", ply, out}, sink_out, sink_err);
    ok = code != ShapesTool::kExitUsage && std::filesystem::exists(out) && ok;  // one shape: written, with a warning
  };
  // Its work, here: what the child does, from a reader of its own.
  auto from_mesh = [&] {
    ShapesTool::ModelReader reader;
    ok = ShapesTool::ShapeOfModel(reader, ply, ShapesTool::Options{}).Shape.has_value() && ok;
  };
  // The reader and the sampler as from-mesh runs them, with their stages
  // timed; what is left of their whole run is "the rest" (setting up the
  // importers, the header check, colours, fitting and ordering the points).
  ShapesTool::StageTimes stages;
  auto parts = [&] {
    stages = {};
    ShapesTool::ModelReader reader;
    std::string error;
    std::vector<std::string> notes;
    auto model = reader.Read(ply, error, notes, &stages);
    ok = model && ShapesTool::ShapeFromModel(*model, ShapesTool::Options{}, error, &stages) && ok;
  };
  {  // the file into the page cache
    std::ifstream in(ply, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The command first, while this process has read nothing: a child forked
  // from a process whose heap is full of a read's freed pages copies each
  // page it writes, which from-mesh as its own process never meets.
  // Beside it, Assimp's read alone in a child process too.
  auto assimp_apart = [&] {
    const pid_t child = fork();
    if (child == 0) {
      assimp();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  };
  std::vector<double> command_ms, assimp_apart_ms;
  for (int round = 0; round < kRounds; ++round) {
    assimp_apart_ms.push_back(TimedMs(assimp_apart));
    command_ms.push_back(TimedMs(command));
  }
  // The first two are the ratio's; the stages after them come from a run of
  // their own, each round's beside its from-mesh.
  struct Row {
    const char* name;
    std::vector<double> ms;
  };
  std::vector<Row> rows = {{"Assimp's read alone", {}},
                           {"from-mesh's work, whole", {}},
                           {"  read (Assimp, and freeing its scene)", {}},
                           {"  check and triangulation (Assimp)", {}},
                           {"  copy into the model", {}},
                           {"  areas", {}},
                           {"  sampling", {}},
                           {"  thinning", {}},
                           {"  the rest", {}},
                           {"  together", {}}};
  constexpr size_t kFirstStage = 2, kRest = 8, kTogether = 9;
  for (int round = 0; round < kRounds; ++round) {
    rows[0].ms.push_back(TimedMs(assimp));
    rows[1].ms.push_back(TimedMs(from_mesh));
    const double together = TimedMs(parts);
    const double each[] = {stages.ReadMs,  stages.CheckMs,    stages.CopyMs,
                           stages.AreasMs, stages.SamplingMs, stages.ThinningMs};
    double rest = together;
    for (size_t k = 0; k < std::size(each); ++k) {
      rows[kFirstStage + k].ms.push_back(each[k]);
      rest -= each[k];
    }
    rows[kRest].ms.push_back(rest);
    rows[kTogether].ms.push_back(together);
  }
  const double read_ms = Median(rows[0].ms), whole_ms = Median(rows[1].ms);
  std::printf("from-mesh on a binary PLY of %d triangles (%.0f MB); processor time, medians of %d alternating rounds:\n",
              2 * kRings * kSides, double(std::filesystem::file_size(ply)) / 1e6, kRounds);
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k == kFirstStage) std::printf("  its reader and sampler, stage by stage:\n");
    std::printf("  %-40s %6.1f ms\n", rows[k].name, Median(rows[k].ms));
  }
  std::printf("  ratio of the whole to the read: %.2f (target: at most %.1f)%s\n", whole_ms / read_ms, kTarget,
              ok ? "" : "  [a run FAILED]");
  std::printf("in child processes (fresh memory, as a run of its own has), medians of %d alternating rounds:\n",
              kRounds);
  std::printf("  %-40s %6.1f ms\n", "Assimp's read alone", Median(assimp_apart_ms));
  std::printf("  %-40s %6.1f ms\n", "from-mesh, the command", Median(command_ms));
  std::printf("  ratio: %.2f\n", Median(command_ms) / Median(assimp_apart_ms));
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
