// The run time's pseudo-random generator: a 32-bit linear congruential
// generator whose whole state is RandSeed, so a run can be repeated by
// setting the seed.
#pragma once
#include <cstdint>

namespace Rtl {

extern uint32_t RandSeed;

// Seeds the generator from the clock.
void Randomize();

// A pseudo-random integer from 0 to n - 1 (0 when n <= 0).
int32_t Random(int32_t n);

// Tests may route every Random call through their own source; nullptr
// restores the generator.
using RandomSourceFn = int32_t (*)(int32_t n);
void SetRandomSource(RandomSourceFn source);

}  // namespace Rtl
