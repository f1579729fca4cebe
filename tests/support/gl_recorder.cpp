#include "tests/support/gl_recorder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace GlRecorder {

namespace {

std::vector<Call> g_calls;
size_t g_counts[static_cast<size_t>(Fn::Count)] = {};
bool g_recording = true;

void Record(Fn fn, double a = 0, double b = 0, double c = 0, double d = 0) {
  ++g_counts[static_cast<size_t>(fn)];
  if (g_recording) g_calls.push_back(Call{fn, {a, b, c, d}});
}

struct Signature {
  const char* name;
  int args;
  bool integers;
};
constexpr Signature kSignatures[] = {
    {"glBegin", 1, true},        {"glBlendFunc", 2, true},   {"glClear", 1, true},
    {"glClearColor", 4, false},  {"glColor4f", 4, false},    {"glEnable", 1, true},
    {"glEnd", 0, true},          {"glLoadIdentity", 0, true}, {"glMatrixMode", 1, true},
    {"glPopMatrix", 0, true},    {"glPushMatrix", 0, true},  {"glRotatef", 4, false},
    {"glScalef", 3, false},      {"glTranslatef", 3, false}, {"glVertex3f", 3, false},
    {"glVertex3i", 3, true},     {"glViewport", 4, true},    {"gluPerspective", 4, false},
};

}  // namespace

void Reset() {
  g_calls.clear();
  g_recording = true;
  for (auto& c : g_counts) c = 0;
}

void SetRecording(bool on) { g_recording = on; }

const std::vector<Call>& Calls() { return g_calls; }

size_t CountOf(Fn fn) { return g_counts[static_cast<size_t>(fn)]; }

std::string ToString(const Call& call) {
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
void APIENTRY glBegin(GLenum mode) { Record(Fn::Begin, mode); }
void APIENTRY glBlendFunc(GLenum s, GLenum d) { Record(Fn::BlendFunc, s, d); }
void APIENTRY glClear(GLbitfield mask) { Record(Fn::Clear, mask); }
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { Record(Fn::ClearColor, r, g, b, a); }
void APIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record(Fn::Color4f, r, g, b, a); }
void APIENTRY glEnable(GLenum cap) { Record(Fn::Enable, cap); }
void APIENTRY glEnd(void) { Record(Fn::End); }
void APIENTRY glLoadIdentity(void) { Record(Fn::LoadIdentity); }
void APIENTRY glMatrixMode(GLenum mode) { Record(Fn::MatrixMode, mode); }
void APIENTRY glPopMatrix(void) { Record(Fn::PopMatrix); }
void APIENTRY glPushMatrix(void) { Record(Fn::PushMatrix); }
void APIENTRY glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Record(Fn::Rotatef, a, x, y, z); }
void APIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) { Record(Fn::Scalef, x, y, z); }
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record(Fn::Translatef, x, y, z); }
void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Record(Fn::Vertex3f, x, y, z); }
void APIENTRY glVertex3i(GLint x, GLint y, GLint z) { Record(Fn::Vertex3i, x, y, z); }
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { Record(Fn::Viewport, x, y, w, h); }
void APIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zn, GLdouble zf) {
  Record(Fn::Perspective, fovy, aspect, zn, zf);
}
}
