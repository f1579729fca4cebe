// The trace read back and replayed: each call goes to the GL function of the
// same name through one switch, its arguments turned back into the types
// that function takes (deduced from the function itself, so the list of
// functions is all there is to keep in step).
#include "tests/bench/gl_trace.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <utility>

namespace GlTrace {

namespace {

template <class T>
T Decode(uint32_t bits) {
  if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(std::bit_cast<float>(bits));
  else
    return static_cast<T>(static_cast<int32_t>(bits));
}

template <class... A, size_t... I>
void CallWith(void(APIENTRY* function)(A...), const uint32_t* args, std::index_sequence<I...>) {
  function(Decode<A>(args[I])...);
}

template <class... A>
void Invoke(void(APIENTRY* function)(A...), const TCall& call) {
  CallWith(function, call.Arg, std::index_sequence_for<A...>{});
}

}  // namespace

void Replay(const TCall* begin, const TCall* end) {
  for (const TCall* call = begin; call != end; ++call) {
    switch (call->Fn) {
#define GL_FUNCTION(fn, function, ...) \
  case TFn::fn:                        \
    Invoke(&::function, *call);        \
    break;
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
      case TFn::Count:
        break;
    }
  }
}

bool Read(const std::string& path, TTrace& trace, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = path + ": cannot be read";
    return false;
  }
  std::istringstream head(line);
  std::string word, version;
  size_t frames = 0;
  if (!(head >> word >> version >> trace.Width >> trace.Height >> frames) || word + " " + version != kMagic) {
    error = path + ": not a trace (" + line + ")";
    return false;
  }
  trace.Calls.clear();
  trace.FrameEnds.clear();
  for (size_t k = 0; k < frames; ++k) {
    uint32_t count = 0;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count)) break;
    size_t at = trace.Calls.size();
    trace.Calls.resize(at + count);
    if (!in.read(reinterpret_cast<char*>(trace.Calls.data() + at), static_cast<std::streamsize>(count * sizeof(TCall)))) {
      trace.Calls.resize(at);
      break;
    }
    for (size_t i = at; i < trace.Calls.size(); ++i)
      if (static_cast<uint32_t>(trace.Calls[i].Fn) >= static_cast<uint32_t>(TFn::Count)) {
        error = path + ": a call outside the list of functions";
        return false;
      }
    trace.FrameEnds.push_back(trace.Calls.size());
  }
  if (trace.FrameEnds.size() != frames || frames == 0) {
    error = path + ": " + std::to_string(trace.FrameEnds.size()) + " of its " + std::to_string(frames) + " frames";
    return false;
  }
  return true;
}

}  // namespace GlTrace
