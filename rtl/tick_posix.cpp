// The tick on POSIX systems: the monotonic clock in milliseconds, cut to 32
// bits so it wraps as the Windows counter does and the code that copes with
// the wrap is exercised on Linux too.
#include <time.h>

#include "rtl/tick.h"

namespace Rtl {

// Milliseconds of the monotonic clock, kept to 32 bits like the Windows counter.
uint32_t SystemTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

}  // namespace Rtl
