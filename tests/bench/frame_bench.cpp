// One frame's own work (timeline, interpolation, digits) with the GL calls
// going to the recorder, counting only: what the scene costs before the driver.
#include <benchmark/benchmark.h>

#include <vector>

#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/scene.h"
#include "tests/support/gl_recorder.h"

namespace {

uint32_t g_now = 0;
uint32_t Now() { return g_now; }

void BM_Frame(benchmark::State& state) {
  std::vector<Drelmu::TShape> library(16);
  for (int k = 0; k < 16; ++k)
    for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
      library[k].Points[i] = {k * 10 + i, i - k, k - i, uint8_t(i), uint8_t(k * 16), 200, 0};
  Rtl::SetTickSource(Now);
  Rtl::RandSeed = 1;
  GlRecorder::Reset();
  GlRecorder::SetRecording(false);
  Drelmu::TScene scene;
  scene.Start(std::move(library), 640, 480, 0);
  for (auto _ : state) {
    g_now += 4;  // 250 frames per second
    scene.DrawFrame(250.0f);
  }
}
// Time is per frame, in nanoseconds.
BENCHMARK(BM_Frame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
