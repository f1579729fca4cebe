// The frame-rate meter: frames counted over windows of just over half a
// second. The scene's host holds one (scene_host.h), so every front door
// measures alike.
#pragma once
#include <cstdint>

namespace Drelmu {

constexpr int32_t kFpsWindowMs = 500;

struct TFpsMeter {
  float FFps = 1.0f;  // 1 until the first measurement; always > 0
  int32_t FFpsTick = 0;
  int32_t FFpsFrames = 0;

  void Start(int32_t tick) {
    FFpsTick = tick;
    FFps = 1.0f;
  }
  // Counts the frame now being drawn; returns true when a window of more
  // than 500 ms has closed and FFps was measured anew.
  bool Measure(int32_t tick);
};

}  // namespace Drelmu
