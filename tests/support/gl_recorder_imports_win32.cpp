// Code built against opengl32 and glu32 calls GL through import pointers
// (__imp_glBegin ...). These point them at the recorder's functions, so the
// same scene library runs against the recorder on Windows too.
#include <GL/gl.h>
#include <GL/glu.h>

extern "C" {
void (APIENTRY* __imp_glBegin)(GLenum) = glBegin;
void (APIENTRY* __imp_glBlendFunc)(GLenum,GLenum) = glBlendFunc;
void (APIENTRY* __imp_glClear)(GLbitfield) = glClear;
void (APIENTRY* __imp_glClearColor)(GLclampf,GLclampf,GLclampf,GLclampf) = glClearColor;
void (APIENTRY* __imp_glColor4f)(GLfloat,GLfloat,GLfloat,GLfloat) = glColor4f;
void (APIENTRY* __imp_glEnable)(GLenum) = glEnable;
void (APIENTRY* __imp_glEnd)(void) = glEnd;
void (APIENTRY* __imp_glLoadIdentity)(void) = glLoadIdentity;
void (APIENTRY* __imp_glMatrixMode)(GLenum) = glMatrixMode;
void (APIENTRY* __imp_glPopMatrix)(void) = glPopMatrix;
void (APIENTRY* __imp_glPushMatrix)(void) = glPushMatrix;
void (APIENTRY* __imp_glRotatef)(GLfloat,GLfloat,GLfloat,GLfloat) = glRotatef;
void (APIENTRY* __imp_glScalef)(GLfloat,GLfloat,GLfloat) = glScalef;
void (APIENTRY* __imp_glTranslatef)(GLfloat,GLfloat,GLfloat) = glTranslatef;
void (APIENTRY* __imp_glVertex3f)(GLfloat,GLfloat,GLfloat) = glVertex3f;
void (APIENTRY* __imp_glVertex3i)(GLint,GLint,GLint) = glVertex3i;
void (APIENTRY* __imp_glViewport)(GLint,GLint,GLsizei,GLsizei) = glViewport;
void (APIENTRY* __imp_gluPerspective)(GLdouble,GLdouble,GLdouble,GLdouble) = gluPerspective;
}
