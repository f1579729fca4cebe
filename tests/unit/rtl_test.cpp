// The run time's error texts, generator, tick counter, exit and floating point.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "rtl/fpu.h"
#include "rtl/halt.h"
#include "rtl/inout_error.h"
#include "rtl/random.h"
#include "rtl/tick.h"

namespace {

// Codes with a known text map to it, and any other code, such as 7 or 1117, reads as "I/O error"
// followed by the number.
TEST(InOutError, CarriesNumberAndText) {
  const std::pair<int, const char*> table[] = {
      {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {7, "I/O error 7"}, {1117, "I/O error 1117"},
  };
  for (auto [code, text] : table) {
    Rtl::EInOutError e(code);
    EXPECT_EQ(e.ErrorCode, code);
    EXPECT_STREQ(e.what(), text);
  }
}

// Reseeding with 42 must replay the same 100 values, each in [0, 360). More than 50 distinct
// values guards against a generator stuck on a few outputs, and a range of 0 or 1 yields 0.
TEST(Random, RepeatsForASeedAndStaysInRange) {
  Rtl::RandSeed = 42;
  std::vector<int32_t> first;
  for (int i = 0; i < 100; ++i) first.push_back(Rtl::Random(360));
  Rtl::RandSeed = 42;
  std::set<int32_t> seen;
  for (int i = 0; i < 100; ++i) {
    int32_t v = Rtl::Random(360);
    EXPECT_EQ(v, first[i]);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 360);
    seen.insert(v);
  }
  EXPECT_GT(seen.size(), 50u);
  EXPECT_EQ(Rtl::Random(0), 0);
  EXPECT_EQ(Rtl::Random(1), 0);
}

uint32_t g_fake_tick = 0;
uint32_t FakeTick() { return g_fake_tick; }

TEST(TickCount, CanBeReplacedAndRestored) {
  g_fake_tick = 0xFFFFFFF0u;
  Rtl::SetTickSource(FakeTick);
  EXPECT_EQ(Rtl::GetTickCount(), 0xFFFFFFF0u);
  // The counter is unsigned 32-bit, so 0xFFFFFFF0 plus 0x20 wraps to 0x10. Passing nullptr
  // afterwards restores the real source, so two reads in a row differ by little.
  g_fake_tick += 0x20;  // wraps like the system counter
  EXPECT_EQ(Rtl::GetTickCount(), 0x10u);
  Rtl::SetTickSource(nullptr);
  uint32_t a = Rtl::GetTickCount(), b = Rtl::GetTickCount();
  EXPECT_LE(static_cast<int32_t>(b - a), 1000);
}

struct HaltCalled {
  int code;
};
void ThrowingHalt(int code) { throw HaltCalled{code}; }

TEST(Halt, GoesThroughTheHook) {
  // The hook throws so the test receives the exit code instead of the process ending. Clearing it
  // afterwards keeps later tests away from it.
  Rtl::SetHaltHook(ThrowingHalt);
  try {
    Rtl::Halt(3);
    FAIL();
  } catch (const HaltCalled& h) {
    EXPECT_EQ(h.code, 3);
  }
  Rtl::SetHaltHook(nullptr);
}

TEST(FloatingPoint, DivisionByZeroGivesInfinity) {
  Rtl::SetDefaultFloatingPoint();
  EXPECT_TRUE(Rtl::FloatingPointIsDefault());
  volatile double zero = 0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  // Ties to even here shows the rounding mode left by SetDefaultFloatingPoint: 2.5 gives 2.
  EXPECT_EQ(std::nearbyint(2.5), 2.0);
}

}  // namespace
