// Preloaded into a front door (the demo, hack mode, the Wayland saver) by the
// benchmarks to record the GL calls of a stretch of its frames, as it draws
// them, for the replay loops (gl_trace.h). Every function of the recording
// GL's list is passed on to the real one; the swaps (glXSwapBuffers,
// eglSwapBuffers) end a frame. The environment says what to keep:
//   DRELM_TRACE=FILE          where the trace goes (nothing recorded without)
//   DRELM_TRACE_AFTER_MS=N    the first frame kept starts N ms after the first
//                             swap, once the window has its size (2000)
//   DRELM_TRACE_FRAMES=N      how many frames are kept (100)
//   DRELM_TRACE_GAP_MS=N      at least N ms from one kept frame's start to
//                             the next's, so that a few frames span several
//                             of the scene's steps (0: every frame)
// The file appears whole (written aside, then renamed) once the last frame
// is kept; the program draws on, passing its calls through. Passing a call
// through adds one indirect call and a test, keeping a frame a copy of its
// calls (some 130 kB), one frame in several: small beside a frame the
// software renderer draws in milliseconds. The front doors measured carry
// it, their replays do not, so it counts against the front doors.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <time.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/bench/gl_trace.h"

namespace {

using GlTrace::TCall;
using GlTrace::TFn;

struct TRecording {
  std::string path;
  double afterMs = 2000, gapMs = 0;
  size_t frames = 100;
  double firstSwap = -1, lastKept = -1;
  bool keeping = false, done = false;
  int width = 0, height = 0;
  std::vector<TCall> calls;
  std::vector<uint32_t> counts;
};

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double EnvNumber(const char* name, double otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::atof(value) : otherwise;
}

TRecording& Recording() {
  static TRecording recording = [] {
    TRecording r;
    const char* path = std::getenv("DRELM_TRACE");
    r.path = path ? path : "";
    r.done = r.path.empty();
    r.afterMs = EnvNumber("DRELM_TRACE_AFTER_MS", r.afterMs);
    r.gapMs = EnvNumber("DRELM_TRACE_GAP_MS", r.gapMs);
    r.frames = static_cast<size_t>(EnvNumber("DRELM_TRACE_FRAMES", 100));
    return r;
  }();
  return recording;
}

template <class T>
uint32_t Encode(T value) {
  if constexpr (std::is_floating_point_v<T>)
    return std::bit_cast<uint32_t>(static_cast<float>(value));
  else
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

template <TFn fn, class... A>
void Note(A... args) {
  TRecording& r = Recording();
  if constexpr (fn == TFn::Viewport) {
    const int values[] = {static_cast<int>(args)...};
    r.width = values[2];
    r.height = values[3];
  }
  if (!r.keeping) return;
  TCall call{fn, {Encode(args)...}};
  r.calls.push_back(call);
  ++r.counts.back();
}

void Write(TRecording& r) {
  std::string aside = r.path + ".part";
  FILE* out = std::fopen(aside.c_str(), "wb");
  if (!out) return;
  std::fprintf(out, "%s %d %d %zu\n", GlTrace::kMagic, r.width, r.height, r.counts.size());
  const TCall* call = r.calls.data();
  for (uint32_t count : r.counts) {
    std::fwrite(&count, sizeof count, 1, out);
    std::fwrite(call, sizeof *call, count, out);
    call += count;
  }
  if (std::fclose(out) == 0) std::rename(aside.c_str(), r.path.c_str());
}

// A swap ends the frame being kept and may start keeping the next.
void Swapped() {
  TRecording& r = Recording();
  if (r.done) return;
  double now = NowMs();
  if (r.firstSwap < 0) r.firstSwap = now;
  if (r.keeping && r.counts.size() == r.frames) {
    r.keeping = false;
    r.done = true;
    Write(r);
    r.calls = {};
    return;
  }
  r.keeping = now - r.firstSwap >= r.afterMs && (r.lastKept < 0 || now - r.lastKept >= r.gapMs);
  // Room for all at once, so that keeping a frame costs the program being
  // measured as little as can be (a frame of the scene is some 6600 calls).
  if (r.keeping && r.counts.empty()) {
    r.calls.reserve(r.frames * 8192);
    r.counts.reserve(r.frames);
  }
  if (r.keeping) {
    r.lastKept = now;
    r.counts.push_back(0);
  }
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

#define GL_FUNCTION(fn, function, integers, parameters, arguments)                       \
  void APIENTRY function parameters {                                                    \
    static const auto real = Real<decltype(&::function)>(#function);                     \
    Note<TFn::fn> arguments;                                                             \
    real arguments;                                                                      \
  }
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION

void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
  static const auto real = Real<decltype(&::glXSwapBuffers)>("glXSwapBuffers");
  real(dpy, drawable);
  Swapped();
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static const auto real = Real<decltype(&::eglSwapBuffers)>("eglSwapBuffers");
  EGLBoolean swapped = real(display, surface);
  Swapped();
  return swapped;
}

}  // extern "C"
