// The meter's window in the tick's signed 32-bit reading: a counter that
// passes the top of the range restarts the window rather than stalling it,
// and the rate is divided in extended precision and stored single, so it is
// rounded once.
#include "saver/fps_meter.h"

#include "rtl/pascal_math.h"

namespace Drelmu {

bool TFpsMeter::Measure(int32_t tick) {
  FFpsFrames = Rtl::WrapAdd(FFpsFrames, 1);
  // The counter passed the boundary of the signed range: start the window
  // again from here, keeping the frames counted.
  if (tick < FFpsTick) FFpsTick = tick;
  // Taken in 64 bits, so a window starting just below the top of the signed
  // range simply waits for the counter to come round.
  if (static_cast<int64_t>(tick) <= static_cast<int64_t>(FFpsTick) + kFpsWindowMs) return false;
  // Two integers divided in extended precision, the quotient stored single:
  // through a double it would be rounded twice.
  FFps = static_cast<float>(static_cast<long double>(Rtl::WrapMul(FFpsFrames, 1000)) /
                            static_cast<long double>(Rtl::WrapSub(tick, FFpsTick)));
  FFpsFrames = 0;
  FFpsTick = tick;
  return true;
}

}  // namespace Drelmu
