// The tick on POSIX systems: the monotonic clock in milliseconds, cut to 32
// bits so it wraps as the Windows counter does and the code that copes with
// the wrap is exercised on Linux too.
#include "rtl/clock.h"
#include "rtl/tick.h"

namespace Rtl {

uint32_t SystemTickCount() { return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicUs()) / 1000u); }

}  // namespace Rtl
