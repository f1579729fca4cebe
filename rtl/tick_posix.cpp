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
