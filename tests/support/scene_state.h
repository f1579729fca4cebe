// A controllable clock and random source, and a clean scene, for tests of the
// timeline and the frame.
#pragma once
#include <cstdint>
#include <deque>

#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/frame.h"
#include "saver/shapes.h"
#include "saver/timeline.h"
#include "tests/support/gl_recorder.h"

namespace TestScene {

inline uint32_t g_now = 0;
inline uint32_t Now() { return g_now; }

// Random draws taken from a script while it lasts, then from the generator.
inline std::deque<int32_t> g_script;
inline int32_t Scripted(int32_t n) {
  if (g_script.empty()) {
    Rtl::SetRandomSource(nullptr);
    int32_t v = Rtl::Random(n);
    Rtl::SetRandomSource(Scripted);
    return v;
  }
  int32_t v = g_script.front();
  g_script.pop_front();
  return v;
}

// n shapes; point i of shape k at (k * 1000 + i, -i, 2 * i), colour (k, i % 256, 255 - k).
inline void MakeShapes(int n) {
  Drelmu::Shapes.assign(static_cast<size_t>(n), Drelmu::TShape{});
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
      Drelmu::Shapes[k].Points[i] = {k * 1000 + i, -i, 2 * i, static_cast<uint8_t>(k), static_cast<uint8_t>(i % 256),
                                     static_cast<uint8_t>(255 - k), 0};
  Drelmu::LastShape = n - 1;
}

// The state a new saver form sets, at tick 0, with a fixed seed.
inline void Reset(int shapes = 2) {
  g_now = 0;
  g_script.clear();
  Rtl::SetTickSource(Now);
  Rtl::SetRandomSource(Scripted);
  Rtl::RandSeed = 12345;
  MakeShapes(shapes);
  Drelmu::StepFrames = Drelmu::kInitialStepFrames;
  Drelmu::ResetTimeline(0);
  Drelmu::Fade = 1;
  GlRecorder::Reset();
  GlRecorder::SetRecording(true);
}

inline void Restore() {
  Rtl::SetTickSource(nullptr);
  Rtl::SetRandomSource(nullptr);
  Drelmu::Shapes.clear();
  Drelmu::LastShape = 0;
}

}  // namespace TestScene
