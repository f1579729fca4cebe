// Sets both floating-point units on x86: the SSE control word for the doubles
// C++ computes in, and the x87 control word for the long doubles that stand
// for extended precision (64-bit mantissa, to nearest, all exceptions masked).
#include "rtl/fpu.h"

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace Rtl {

void SetDefaultFloatingPoint() {
  std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
  _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK);
  // The x87 unit too: 64-bit precision, round to nearest, all masked.
  unsigned short cw = 0x133F;
  __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

bool FloatingPointIsDefault() {
  if (std::fegetround() != FE_TONEAREST) return false;
#if defined(__x86_64__) || defined(__i386__)
  if (_MM_GET_EXCEPTION_MASK() != _MM_MASK_MASK) return false;
#endif
  return true;
}

}  // namespace Rtl
