// The generator's step is the run time's own (seed * 134775813 + 1, the result
// the top 32 bits of seed * n), so a seed repeats the same run everywhere;
// tests may put a source of their own in its place.
#include "rtl/random.h"

#include <chrono>

namespace Rtl {

uint32_t RandSeed = 0;

namespace {
RandomSourceFn g_source = nullptr;
}

void Randomize() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  auto ticks = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  RandSeed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

int32_t Random(int32_t n) {
  if (g_source) return g_source(n);
  RandSeed = RandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

void SetRandomSource(RandomSourceFn source) { g_source = source; }

}  // namespace Rtl
