// What each stage of from-mesh costs in processor time, for the benchmark
// that prints them beside Assimp's read (tests/bench/mesh_bench.cpp). The
// reader and the sampler add to a StageTimes only when their caller passes
// one; without it they time nothing.
#pragma once
#include <ctime>

namespace ShapesTool {

struct StageTimes {
  double ReadMs = 0;      // Assimp reading the file, and freeing its scene afterwards
  double CheckMs = 0;     // Assimp's check of the scene and its triangulation
  double CopyMs = 0;      // the scene copied into our Model
  double AreasMs = 0;     // the triangles' areas
  double SamplingMs = 0;  // the candidates drawn on them
  double ThinningMs = 0;  // the candidates thinned out to the shape's points
};

// Adds the processor time from its making to its end (or to Stop) to one
// field of a StageTimes, or does nothing without one.
class StageClock {
 public:
  explicit StageClock(double* into) : into_(into), start_(into ? std::clock() : 0) {}
  ~StageClock() { Stop(); }
  StageClock(const StageClock&) = delete;
  StageClock& operator=(const StageClock&) = delete;
  void Stop() {
    if (into_) *into_ += 1000.0 * static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
    into_ = nullptr;
  }

 private:
  double* into_;
  std::clock_t start_;
};

// The field of times named by member, or nothing without times.
inline double* Stage(StageTimes* times, double StageTimes::*member) { return times ? &(times->*member) : nullptr; }

}  // namespace ShapesTool
