// The monotonic clock on Windows: the performance counter, turned into
// microseconds in two parts so that the product never overflows however
// long the system has run.
#include <windows.h>

#include "rtl/clock.h"

namespace Rtl {

int64_t MonotonicUs() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return static_cast<int64_t>(now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency);
}

}  // namespace Rtl
