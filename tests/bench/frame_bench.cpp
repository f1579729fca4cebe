// One frame's own work (meter, timeline, interpolation, digits) with the GL
// calls going to the recorder, counting only: what the scene costs before the
// driver.
#include <benchmark/benchmark.h>

#include <vector>

#include "saver/scene_host.h"
#include "tests/support/gl_recorder.h"

namespace {

void BM_Frame(benchmark::State& state) {
  std::vector<Drelmu::TShape> library(16);
  for (int k = 0; k < 16; ++k)
    for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
      library[k].Points[i] = {k * 10 + i, i - k, k - i, uint8_t(i), uint8_t(k * 16), 200, 0};
  GlRecorder::Reset();
  GlRecorder::SetRecording(false);
  Drelmu::TSceneHost host;
  host.SimulateClock(0);
  host.Start(std::move(library), 640, 480, 1);
  for (auto _ : state) host.SimulatedFrame(250);
}
// Time is per frame, in nanoseconds.
BENCHMARK(BM_Frame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
