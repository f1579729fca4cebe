// The monotonic clock on POSIX systems: CLOCK_MONOTONIC, which the C
// library reads without a system call where the kernel offers it (vDSO).
#include <time.h>

#include "rtl/clock.h"

namespace Rtl {

int64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace Rtl
