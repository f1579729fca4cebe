// A stretch of a front door's frames as the GL calls it made (the recording
// GL's list of functions, gl_functions.inc), written by the preloaded
// recorder (gl_trace_recorder_posix.cpp) and replayed by the benchmark's
// yardsticks (the replay loops) with direct GL calls and no logic of the
// scene's, so that a front door's frame rate is measured against this GL
// drawing the very same picture.
//
// The file: a line "drelm-gl-trace 1 WIDTH HEIGHT FRAMES" (the viewport the
// front door last set, the frames that follow), then for each frame its
// count of calls (uint32) and the calls (TCall), in the machine's byte order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GlTrace {

enum class TFn : uint32_t {
#define GL_FUNCTION(fn, ...) fn,
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
  Count
};

// One call: its function and up to four arguments, each as the bits of an
// int32 (integer parameters) or of a float (floating ones; gluPerspective's
// doubles are kept as floats, enough for a yardstick).
struct TCall {
  TFn Fn;
  uint32_t Arg[4];
};

struct TTrace {
  int Width = 0, Height = 0;
  std::vector<TCall> Calls;
  // Where each frame ends in Calls (its first call is the last one's end).
  std::vector<size_t> FrameEnds;
};

constexpr const char* kMagic = "drelm-gl-trace 1";

// Reads a trace; false with the reason in error.
bool Read(const std::string& path, TTrace& trace, std::string& error);

// The calls [begin, end) on the current context.
void Replay(const TCall* begin, const TCall* end);

// Frame k of the trace, 0 <= k < FrameEnds.size().
inline void ReplayFrame(const TTrace& trace, size_t k) {
  const TCall* calls = trace.Calls.data();
  Replay(calls + (k ? trace.FrameEnds[k - 1] : 0), calls + trace.FrameEnds[k]);
}

}  // namespace GlTrace
