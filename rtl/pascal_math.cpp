// Rounding in long double (the x87's extended precision) with ties to even
// whatever the current rounding mode; a value that does not fit, or is not
// finite, gives the processor's integer indefinite, as the x87's fistp does,
// and the 32-bit form keeps that value's low half.
#include "rtl/pascal_math.h"

#include <cmath>

namespace Rtl {

int64_t RoundHalfEven64(long double x) {
  constexpr int64_t kIndefinite = INT64_MIN;
  if (!std::isfinite(x)) return kIndefinite;
  // Ties to even regardless of the current rounding mode.
  long double r = std::round(x);
  if (std::fabs(r - x) == 0.5L) r = 2.0L * std::round(x / 2.0L);
  // 2^63 itself does not fit; -2^63 does and converts exactly.
  if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L) return kIndefinite;
  return static_cast<int64_t>(r);
}

int32_t RoundHalfEven(long double x) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(RoundHalfEven64(x))));
}

}  // namespace Rtl
