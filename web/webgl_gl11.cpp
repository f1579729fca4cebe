// libGL and libGLU of the page: each entry point the scene calls, handed to
// the current batch. Only the page's build links this file; the desktop links
// the system's OpenGL, the tests the recording stand-in. One change of the
// page's own: a perspective fits the scene's view to the narrower side of the
// canvas, so a phone held upright shows the whole shape.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "web/gl_entry.h"

namespace Web {

namespace {
TBatch* g_batch = nullptr;

// The scene asks for its field of view across the canvas's height, which on
// a desktop's screen is the narrower side. On a canvas taller than it is
// wide, that angle is given to the width instead, and the height gets the
// wider angle that keeps the points' proportions.
double FitToNarrowerSide(double fovy, double aspect) {
  if (aspect >= 1) return fovy;
  constexpr double kDegrees = 180 / 3.14159265358979323846;
  return 2 * kDegrees * std::atan(std::tan(fovy / kDegrees / 2) / aspect);
}
}  // namespace

void MakeCurrent(TBatch* batch) { g_batch = batch; }

}  // namespace Web

using Web::g_batch;

extern "C" {
void glBegin(GLenum mode) { if (g_batch) g_batch->Begin(mode); }
void glEnd(void) { if (g_batch) g_batch->End(); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { if (g_batch) g_batch->Color4f(r, g, b, a); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { if (g_batch) g_batch->Vertex3f(x, y, z); }
void glVertex3i(GLint x, GLint y, GLint z) { if (g_batch) g_batch->Vertex3i(x, y, z); }
void glMatrixMode(GLenum mode) { if (g_batch) g_batch->MatrixMode(mode); }
void glLoadIdentity(void) { if (g_batch) g_batch->LoadIdentity(); }
void glPushMatrix(void) { if (g_batch) g_batch->PushMatrix(); }
void glPopMatrix(void) { if (g_batch) g_batch->PopMatrix(); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { if (g_batch) g_batch->Translatef(x, y, z); }
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { if (g_batch) g_batch->Rotatef(a, x, y, z); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { if (g_batch) g_batch->Scalef(x, y, z); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { if (g_batch) g_batch->Viewport(x, y, w, h); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { if (g_batch) g_batch->ClearColor(r, g, b, a); }
void glClear(GLbitfield mask) { if (g_batch) g_batch->Clear(mask); }
void glEnable(GLenum cap) { if (g_batch) g_batch->Enable(cap); }
void glBlendFunc(GLenum s, GLenum d) { if (g_batch) g_batch->BlendFunc(s, d); }
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  if (g_batch) g_batch->Perspective(Web::FitToNarrowerSide(fovy, aspect), aspect, zNear, zFar);
}
}
