// Integer and rounding semantics the scene inherits from its Pascal roots,
// written out so that C++ gives the same results without undefined behaviour.
#pragma once
#include <cstdint>

namespace Rtl {

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Integer division truncating toward zero (-10 div 3 = -3). The one quotient
// that does not fit, INT32_MIN div -1, wraps to INT32_MIN. A zero divisor,
// which no caller passes, yields 0 rather than trapping.
constexpr int32_t TruncDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapSub(0, a);
  return a / b;
}
constexpr int32_t TruncMod(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// The low 8 bits of an integer, as when an integer is stored into a byte.
constexpr uint8_t Low8(int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu); }

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as a 64-bit result. Infinity, NaN and values outside the 64-bit
// range give the integer-indefinite value 0x8000000000000000, whose low 32
// bits are 0. The argument is extended precision, the precision the scene
// computes in: a quotient just off a half must not reach the rounding as
// the half itself (a double or a float converts to it exactly).
int64_t RoundHalfEven64(long double x);

// The same, kept to its low 32 bits, as when the result is stored into a
// 32-bit integer: a value beyond the 32-bit range keeps the low 32 bits of
// its 64-bit conversion.
int32_t RoundHalfEven(long double x);

}  // namespace Rtl
