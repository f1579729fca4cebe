// The Pascal semantics the scene depends on: ties to even, values past 32 or
// 64 bits as the x87 leaves them, long doubles a hair off a half that no
// double holds, 32-bit wrapping and division truncating toward zero, so a
// rounding through double or a signed overflow would be caught here.
#include "rtl/pascal_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RoundCase {
  double x;
  int32_t expected;
};

TEST(RoundHalfEven, MatchesThePascalRound) {
  const double inf = std::numeric_limits<double>::infinity();
  const RoundCase cases[] = {
      {0.5, 0},   {1.5, 2},    {2.5, 2},     {3.5, 4},       {-0.5, 0},    {-1.5, -2},
      {-2.5, -2}, {2.4999, 2}, {2.5001, 3},  {59.5, 60},     {60.5, 60},   {61.5, 62},
      {inf, 0},   {-inf, 0},   {std::nan(""), 0},
      // Beyond 32 bits the low 32 bits of the 64-bit result remain.
      {4294967296.0 + 7, 7},   {2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MAX},
      // Beyond 64 bits the integer-indefinite value, whose low half is 0.
      {1e19, 0},  {-1e300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Rtl::RoundHalfEven(c.x), c.expected) << c.x;
  EXPECT_EQ(Rtl::RoundHalfEven64(inf), INT64_MIN);
  EXPECT_EQ(Rtl::RoundHalfEven64(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(Rtl::RoundHalfEven64(5e9 + 0.5), 5000000000);
}

TEST(RoundHalfEven, TakesExtendedPrecision) {
  // Values no double holds: a hair off a half rounds to the near side.
  const struct {
    long double x;
    int32_t expected;
  } cases[] = {
      {2.5L + 0x1p-60L, 3}, {2.5L - 0x1p-60L, 2}, {-2.5L - 0x1p-60L, -3}, {12.5L + 0x1p-59L, 13},
      {0.5L + 0x1p-64L, 1}, {0x1p62L + 0.5L, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Rtl::RoundHalfEven(c.x), c.expected) << static_cast<double>(c.x);
  EXPECT_EQ(Rtl::RoundHalfEven64(0x1p62L + 0.5L), int64_t{1} << 62);
  EXPECT_EQ(Rtl::RoundHalfEven64(0x1p62L + 1.5L), (int64_t{1} << 62) + 2);
}

TEST(WrappingArithmetic, WrapsAtThirtyTwoBits) {
  EXPECT_EQ(Rtl::WrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(Rtl::WrapSub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(Rtl::WrapMul(65536, 65536), 0);
  EXPECT_EQ(Rtl::WrapMul(INT32_MAX, 2), -2);
  EXPECT_EQ(Rtl::WrapMul(-3, 7), -21);
}

TEST(TruncDiv, TruncatesTowardZero) {
  EXPECT_EQ(Rtl::TruncDiv(-10, 3), -3);
  EXPECT_EQ(Rtl::TruncDiv(10, -3), -3);
  EXPECT_EQ(Rtl::TruncDiv(7, 2), 3);
  EXPECT_EQ(Rtl::TruncDiv(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(Rtl::TruncMod(-13, 10), -3);
  EXPECT_EQ(Rtl::Low8(-3), 253);
  EXPECT_EQ(Rtl::Low8(256 + 167), 167);
}

}  // namespace
