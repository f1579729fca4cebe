// A controllable clock and random source, and a scene started as every host
// starts it, for tests of the timeline and the frame.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "rtl/random.h"
#include "rtl/tick.h"
#include "saver/scene.h"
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

inline Drelmu::TScene Scene;

// n shapes; point i of shape k at (k * 1000 + i, -i, 2 * i), colour (k, i % 256, 255 - k).
inline std::vector<Drelmu::TShape> MakeShapes(int n) {
  std::vector<Drelmu::TShape> shapes(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < Drelmu::kPointsPerShape; ++i)
      shapes[k].Points[i] = {k * 1000 + i, -i, 2 * i, static_cast<uint8_t>(k), static_cast<uint8_t>(i % 256),
                             static_cast<uint8_t>(255 - k), 0};
  return shapes;
}

// A new scene started at tick 0 on a 640 x 480 client area, with a fixed
// seed; the recorder is emptied of the start's GL calls.
inline void Reset(int shapes = 2) {
  g_now = 0;
  g_script.clear();
  Rtl::SetTickSource(Now);
  Rtl::SetRandomSource(Scripted);
  Rtl::RandSeed = 12345;
  GlRecorder::SetRecording(false);
  Scene = Drelmu::TScene{};
  Scene.Start(MakeShapes(shapes), 640, 480, 0);
  GlRecorder::Reset();
  GlRecorder::SetRecording(true);
}

inline void Restore() {
  Rtl::SetTickSource(nullptr);
  Rtl::SetRandomSource(nullptr);
  Scene = Drelmu::TScene{};
}

}  // namespace TestScene
