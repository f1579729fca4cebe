// The timeline's steps and camera curve, computed in long double and stored
// single, because a quotient rounded through double lands on halves and
// rounds the other way. Long double is the x87's 80-bit extended precision in
// the x86 builds and a 128-bit format in the page's WebAssembly. Elapsed time
// is a wrapping difference of ticks.
#include "saver/timeline.h"

#include <cmath>
#include <numbers>

#include "rtl/pascal_math.h"
#include "rtl/random.h"
#include "rtl/tick.h"

namespace Drelmu {

namespace {

constexpr float kMinTurn = 120;

void ShiftKeys(float keys[4]) {
  keys[0] = keys[1];
  keys[1] = keys[2];
  keys[2] = keys[3];
}

}  // namespace

void TTimeline::ChooseNextShapes(int32_t lastShape) {
  if (TargetShape != SourceShape) {
    SourceShape = TargetShape;  // a hold on the shape just reached
    return;
  }
  // With fewer than two shapes there is no other shape to go to: the cloud
  // holds the one it has.
  if (lastShape < 1) return;
  do {
    TargetShape = Rtl::Random(lastShape + 1);
  } while (TargetShape == SourceShape);
}

void TTimeline::ChooseNextKeys() {
  ShiftKeys(YawKeys);
  ShiftKeys(PitchKeys);
  while (std::fabs(YawKeys[2] - YawKeys[3]) < kMinTurn && std::fabs(PitchKeys[2] - PitchKeys[3]) < kMinTurn) {
    YawKeys[3] = static_cast<float>(Rtl::Random(360));
    PitchKeys[3] = static_cast<float>(Rtl::Random(360));
  }
}

void TTimeline::ResetTimeline(uint32_t tick) {
  SourceShape = TargetShape = StepFrame = 0;
  Yaw = Pitch = 0;
  for (int i = 0; i < 4; ++i) YawKeys[i] = PitchKeys[i] = 0;
  LastStepTick = tick;
}

void TTimeline::AdaptStepFrames() {
  uint32_t now = Rtl::GetTickCount();
  auto elapsed = static_cast<int32_t>(now - LastStepTick);
  // The step's length is held in double precision; the division by it is
  // taken in long double, as the timeline's other quotients are. In
  // double precision a quotient just off a half lands on the half and ties
  // to even send it the wrong way (3 frames over 2.4 s: 2.5000000000000001
  // is 3, not 2).
  double seconds = static_cast<double>(elapsed / 1000.0L);
  LastStepTick = now;
  // 0 ms gives an infinite quotient, which rounds to 0; a step of 2^31 ms or
  // more reads as negative. Either way the next step lasts a single frame.
  StepFrames = Rtl::RoundHalfEven(static_cast<long double>(Rtl::WrapMul(2, StepFrames)) / seconds);
  if (StepFrames < 1) StepFrames = 1;
}

void TTimeline::AdvanceTimeline(int32_t lastShape) {
  StepFrame = Rtl::WrapAdd(StepFrame, 1);
  if (StepFrame >= StepFrames) {
    AdaptStepFrames();
    ChooseNextShapes(lastShape);
    ChooseNextKeys();
    StepFrame = 0;
  }
  // Divided in long double and stored single: in double precision
  // the quotient would be rounded twice for the longest steps.
  float t = static_cast<float>(static_cast<long double>(StepFrame) / static_cast<long double>(StepFrames));
  Yaw = KeyCurve(YawKeys[0], YawKeys[1], YawKeys[2], YawKeys[3], t);
  Pitch = KeyCurve(PitchKeys[0], PitchKeys[1], PitchKeys[2], PitchKeys[3], t);
}

float KeyCurve(float k0, float k1, float k2, float k3, float t) {
  // The straight line from k1 to k2 plus the bend of the Catmull-Rom spline
  // through the four keys, its t(1-t)/2 replaced by sin(pi t)/8: zero at both
  // ends, so consecutive steps join without a jump.
  // Evaluated in long double, as the timeline's quotients are, and stored
  // single.
  long double T = t, K0 = k0, K1 = k1, K2 = k2, K3 = k3;
  long double S = std::sin(std::numbers::pi_v<long double> * T);
  long double A = 2 * K1 - K0 - K2;
  long double B = K0 - 3 * K1 + 3 * K2 - K3;
  return static_cast<float>(K1 + T * (K2 - K1) + S * (A + B * T) / 8);
}

}  // namespace Drelmu
