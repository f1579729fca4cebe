// The recorder's GL entry points are generated from one list of functions
// (gl_functions.inc), so a name, its arity and its argument kinds cannot drift
// apart; calls are counted even while recording is off, so a long run can be
// checked for what it called without keeping every call.
#include "tests/support/gl_recorder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <iterator>
#include <utility>

namespace GlRecorder {

namespace {

std::vector<Call> g_calls;
std::vector<std::string> g_other;
size_t g_counts[static_cast<size_t>(Fn::Count)] = {};
bool g_recording = true;

void RecordValues(Fn fn, const double (&values)[4]) {
  ++g_counts[static_cast<size_t>(fn)];
  if (g_recording) g_calls.push_back(Call{fn, {values[0], values[1], values[2], values[3]}});
}

template <class R, class... A>
constexpr int Arity(R (APIENTRY*)(A...)) {
  return sizeof...(A);
}

struct Signature {
  const char* name;
  int args;
  bool integers;
};
constexpr Signature kSignatures[] = {
#define GL_FUNCTION(fn, function, integers, ...) {#function, Arity(&::function), integers},
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
};
static_assert(std::size(kSignatures) == static_cast<size_t>(Fn::Count));

}  // namespace

template <Fn fn, class... A>
void Record(A... args) {
  static_assert(sizeof...(A) <= 4);
  const double values[4] = {static_cast<double>(args)...};
  RecordValues(fn, values);
}

void RecordOther(std::string text) {
  if (!g_recording) return;
  g_calls.push_back(Call{Fn::Count, {static_cast<double>(g_other.size()), 0, 0, 0}});
  g_other.push_back(std::move(text));
}

void Reset() {
  g_calls.clear();
  g_other.clear();
  g_recording = true;
  for (auto& c : g_counts) c = 0;
}

void SetRecording(bool on) { g_recording = on; }

const std::vector<Call>& Calls() { return g_calls; }

size_t CountOf(Fn fn) { return g_counts[static_cast<size_t>(fn)]; }

std::string ToString(const Call& call) {
  if (call.fn == Fn::Count) return g_other.at(static_cast<size_t>(call.arg[0]));
  const Signature& sig = kSignatures[static_cast<size_t>(call.fn)];
  std::string text = std::string(sig.name) + "(";
  char buf[64];
  for (int i = 0; i < sig.args; ++i) {
    if (sig.integers)
      std::snprintf(buf, sizeof buf, "%s%lld", i ? ", " : "", static_cast<long long>(call.arg[i]));
    else
      std::snprintf(buf, sizeof buf, "%s%.9g", i ? ", " : "", call.arg[i]);
    text += buf;
  }
  return text + ")";
}

std::vector<std::string> CallsAsText() {
  std::vector<std::string> out;
  for (const Call& c : g_calls) out.push_back(ToString(c));
  return out;
}

}  // namespace GlRecorder

using GlRecorder::Fn;
using GlRecorder::Record;

extern "C" {
#define GL_FUNCTION(fn, function, integers, parameters, arguments) \
  void APIENTRY function parameters { Record<Fn::fn> arguments; }
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
}
