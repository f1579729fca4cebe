// Floating point for the whole run: every exception masked (a division by zero
// gives an infinity and raises nothing), rounding to nearest with ties to even.
#pragma once

namespace Rtl {

void SetDefaultFloatingPoint();

// True when every floating-point exception is masked and rounding is to nearest.
bool FloatingPointIsDefault();

}  // namespace Rtl
