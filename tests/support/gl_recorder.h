// A stand-in for the GL functions the scene calls, linked in place of libGL:
// every call is recorded with its arguments, so tests can compare the exact
// sequence the drawing issues.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace GlRecorder {

enum class Fn {
#define GL_FUNCTION(fn, ...) fn,
#include "tests/support/gl_functions.inc"
#undef GL_FUNCTION
  Count
};

// fn is Fn::Count for a call outside the list (RecordOther), arg[0] the
// index of its text.
struct Call {
  Fn fn;
  double arg[4];
};

// Drops every recorded call and count, and records again.
void Reset();
// While off, calls are only counted (no allocation); on by default.
void SetRecording(bool on);

// A call outside the scene's functions (the context seam's, which it looks
// up by name: present_gl_fake.h), kept as its text among the others.
void RecordOther(std::string text);

const std::vector<Call>& Calls();
size_t CountOf(Fn fn);

// "glVertex3i(-1, -1, 0)": a call as text, arguments as the program passed them.
std::string ToString(const Call& call);
std::vector<std::string> CallsAsText();

}  // namespace GlRecorder
