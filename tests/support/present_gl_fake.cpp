// The seam's GL faked (present_gl_fake.h): each entry point records itself
// as text with its arguments, as the recorder prints the scene's.
#include "tests/support/present_gl_fake.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "glwindow/present_choice.h"
#include "tests/support/gl_recorder.h"

namespace PresentGlFake {

// Returned by GetString for GL_VERSION and for every name but GL_EXTENSIONS; Reset restores "1.1".
std::string Version = "1.1";
// Returned for GL_EXTENSIONS; empty after Reset.
std::string Extensions;
// Entry points named here are looked up through HasGlExtension and Lookup returns null for them,
// so a test can take away one it would otherwise find.
std::string Missing;

namespace {

// One counter shared by textures and framebuffers: after Reset, one texture then one framebuffer
// get names 1 and 2.
GLuint g_next_name = 1;
// Set by every bind whose target is not 0x8CA8 and read back by GetIntegerv under 0x8CA6.
GLint g_bound_framebuffer = 0;

// Joins the arguments with std::to_string, so enums and bitfields print in decimal:
// Note("glBindTexture", 3553, 2) gives "glBindTexture(3553, 2)". RecordOther keeps the text in
// order with the recorder's calls and drops it while recording is off.
template <class... A>
void Note(const char* name, A... args) {
  std::string text = std::string(name) + "(";
  bool first = true;
  ((text += (first ? "" : ", ") + std::to_string(args), first = false), ...);
  GlRecorder::RecordOther(text + ")");
}

// %g drops trailing zeros, so 1.0f prints "1" and 0.5f "0.5", where std::to_string would give
// "1.000000".
std::string FloatText(GLfloat v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The pointer is into the global string itself, so it stays valid only until that string is
// assigned again.
const GLubyte* APIENTRY GetString(GLenum name) {
  const std::string& text = name == GL_VERSION ? Version : name == GL_EXTENSIONS ? Extensions : Version;
  return reinterpret_cast<const GLubyte*>(text.c_str());
}
void APIENTRY GetIntegerv(GLenum name, GLint* values) {
  // No viewport limit: the form's size stays as the window system has it.
  if (name == GL_MAX_VIEWPORT_DIMS) values[0] = values[1] = 0;
  // Any other name leaves values untouched.
  if (name == 0x8CA6) values[0] = g_bound_framebuffer;
}
void APIENTRY Clear(GLbitfield mask) { Note("glClear", mask); }
// Records nothing itself; each caller notes its own call after the names are handed out.
void APIENTRY GenNames(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) names[i] = g_next_name++;
}
void APIENTRY GenTextures(GLsizei n, GLuint* names) {
  GenNames(n, names);
  Note("glGenTextures", n);
}
void APIENTRY DeleteTextures(GLsizei n, const GLuint* names) { Note("glDeleteTextures", n, names[0]); }
void APIENTRY BindTexture(GLenum target, GLuint name) { Note("glBindTexture", target, name); }
// The pixel data is neither read nor recorded, only the shape of the upload.
void APIENTRY TexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                         GLenum type, const void*) {
  Note("glTexImage2D", target, level, internal, w, h, border, format, type);
}
void APIENTRY TexParameteri(GLenum target, GLenum name, GLint value) { Note("glTexParameteri", target, name, value); }
void APIENTRY PushAttrib(GLbitfield mask) { Note("glPushAttrib", mask); }
void APIENTRY PopAttrib() { Note("glPopAttrib"); }
void APIENTRY Enable(GLenum cap) { Note("glEnable", cap); }
void APIENTRY Disable(GLenum cap) { Note("glDisable", cap); }
void APIENTRY TexEnvi(GLenum target, GLenum name, GLint value) { Note("glTexEnvi", target, name, value); }
void APIENTRY MatrixMode(GLenum mode) { Note("glMatrixMode", mode); }
void APIENTRY PushMatrix() { Note("glPushMatrix"); }
void APIENTRY PopMatrix() { Note("glPopMatrix"); }
void APIENTRY LoadIdentity() { Note("glLoadIdentity"); }
void APIENTRY Begin(GLenum mode) { Note("glBegin", mode); }
void APIENTRY End() { Note("glEnd"); }
// Floats bypass Note so they print through FloatText.
void APIENTRY TexCoord2f(GLfloat s, GLfloat t) {
  GlRecorder::RecordOther("glTexCoord2f(" + FloatText(s) + ", " + FloatText(t) + ")");
}
void APIENTRY Vertex2f(GLfloat x, GLfloat y) {
  GlRecorder::RecordOther("glVertex2f(" + FloatText(x) + ", " + FloatText(y) + ")");
}
void APIENTRY GenFramebuffers(GLsizei n, GLuint* names) {
  GenNames(n, names);
  Note("glGenFramebuffers", n);
}
void APIENTRY DeleteFramebuffers(GLsizei n, const GLuint* names) { Note("glDeleteFramebuffers", n, names[0]); }
void APIENTRY BindFramebuffer(GLenum target, GLuint name) {
  if (target != 0x8CA8) g_bound_framebuffer = static_cast<GLint>(name);
  Note("glBindFramebuffer", target, name);
}
void APIENTRY FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  Note("glFramebufferTexture2D", target, attachment, textarget, texture, level);
}
// Every check reports the same status, 0x8CD5, whatever is bound, and records nothing.
GLenum APIENTRY CheckFramebufferStatus(GLenum) { return 0x8CD5; }
void APIENTRY BlitFramebuffer(GLint x0, GLint y0, GLint x1, GLint y1, GLint u0, GLint v0, GLint u1, GLint v1,
                              GLbitfield mask, GLenum filter) {
  Note("glBlitFramebuffer", x0, y0, x1, y1, u0, v0, u1, v1, mask, filter);
}

struct TEntry {
  const char* name;
  void* entry;
};

// Converts any entry to the untyped pointer Lookup returns; the caller casts it back to the
// function's own type.
template <class F>
void* Entry(F f) {
  return reinterpret_cast<void*>(f);
}

// Matched by exact name only.
const TEntry kEntries[] = {
    {"glGetString", Entry(GetString)},
    {"glGetIntegerv", Entry(GetIntegerv)},
    {"glClear", Entry(Clear)},
    {"glGenTextures", Entry(GenTextures)},
    {"glDeleteTextures", Entry(DeleteTextures)},
    {"glBindTexture", Entry(BindTexture)},
    {"glTexImage2D", Entry(TexImage2D)},
    {"glTexParameteri", Entry(TexParameteri)},
    {"glPushAttrib", Entry(PushAttrib)},
    {"glPopAttrib", Entry(PopAttrib)},
    {"glEnable", Entry(Enable)},
    {"glDisable", Entry(Disable)},
    {"glTexEnvi", Entry(TexEnvi)},
    {"glMatrixMode", Entry(MatrixMode)},
    {"glPushMatrix", Entry(PushMatrix)},
    {"glPopMatrix", Entry(PopMatrix)},
    {"glLoadIdentity", Entry(LoadIdentity)},
    {"glBegin", Entry(Begin)},
    {"glEnd", Entry(End)},
    {"glTexCoord2f", Entry(TexCoord2f)},
    {"glVertex2f", Entry(Vertex2f)},
};
// Under both names: GL 3.0's (ARB's) and EXT's.
const TEntry kFramebufferEntries[] = {
    {"glGenFramebuffers", Entry(GenFramebuffers)},
    {"glDeleteFramebuffers", Entry(DeleteFramebuffers)},
    {"glBindFramebuffer", Entry(BindFramebuffer)},
    {"glFramebufferTexture2D", Entry(FramebufferTexture2D)},
    {"glCheckFramebufferStatus", Entry(CheckFramebufferStatus)},
    {"glBlitFramebuffer", Entry(BlitFramebuffer)},
};

}  // namespace

// Restarts generated names at 1 and clears the bound framebuffer, so each test's recorded names
// start alike; NullPlatform::Reset calls it.
void Reset() {
  Version = "1.1";
  Extensions.clear();
  Missing.clear();
  g_next_name = 1;
  g_bound_framebuffer = 0;
}

// Missing is checked first, so a listed name is absent even when an entry exists. Then exact names
// match; a framebuffer entry matches its core name or that name with EXT appended, so
// "glBindFramebufferEXT" finds BindFramebuffer. Any other name gives null.
void* Lookup(const char* name) {
  if (CgWindow::HasGlExtension(Missing.c_str(), name)) return nullptr;
  for (const TEntry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.entry;
  for (const TEntry& e : kFramebufferEntries) {
    std::string core = e.name;
    if (core == name || core + "EXT" == name) return e.entry;
  }
  return nullptr;
}

}  // namespace PresentGlFake
