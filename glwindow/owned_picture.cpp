// The owned picture (owned_picture.h). The enums of framebuffer objects are
// the same numbers in GL 3.0, ARB_framebuffer_object and
// EXT_framebuffer_object (+ EXT_framebuffer_blit), so one set serves all.
#include "glwindow/owned_picture.h"

#include <string>

namespace CgWindow {

namespace {

// kFramebuffer binds the read and draw targets together; the read and draw targets are bound apart
// only for the blit.
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kReadFramebuffer = 0x8CA8;
constexpr GLenum kDrawFramebuffer = 0x8CA9;
constexpr GLenum kFramebufferBinding = 0x8CA6;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kFramebufferComplete = 0x8CD5;
constexpr GLint kRgba8 = 0x8058;

// Stores the lookup's answer cast to the pointer type F, and is true only when it is non-null, so
// a chain of && stops at the first missing entry point and leaves the later ones null.
template <class F>
bool Load(F& entry, const TProcLookup& lookup, const std::string& name) {
  entry = reinterpret_cast<F>(lookup(name.c_str()));
  return entry != nullptr;
}

}  // namespace

// gl is reset first, so any early return leaves Framebuffers at its default, Gl11Only; it changes
// only at the very end, once all five framebuffer entry points have loaded.
void LoadPresentGl(TPresentGl& gl, const TProcLookup& lookup) {
  gl = {};
  bool core = Load(gl.GetString, lookup, "glGetString") && Load(gl.GetIntegerv, lookup, "glGetIntegerv") &&
              Load(gl.Clear, lookup, "glClear") && Load(gl.GenTextures, lookup, "glGenTextures") &&
              Load(gl.DeleteTextures, lookup, "glDeleteTextures") && Load(gl.BindTexture, lookup, "glBindTexture") &&
              Load(gl.TexImage2D, lookup, "glTexImage2D") && Load(gl.TexParameteri, lookup, "glTexParameteri") &&
              Load(gl.PushAttrib, lookup, "glPushAttrib") && Load(gl.PopAttrib, lookup, "glPopAttrib") &&
              Load(gl.Enable, lookup, "glEnable") && Load(gl.Disable, lookup, "glDisable") &&
              Load(gl.TexEnvi, lookup, "glTexEnvi") && Load(gl.MatrixMode, lookup, "glMatrixMode") &&
              Load(gl.PushMatrix, lookup, "glPushMatrix") && Load(gl.PopMatrix, lookup, "glPopMatrix") &&
              Load(gl.LoadIdentity, lookup, "glLoadIdentity") && Load(gl.Begin, lookup, "glBegin") &&
              Load(gl.End, lookup, "glEnd") && Load(gl.TexCoord2f, lookup, "glTexCoord2f") &&
              Load(gl.Vertex2f, lookup, "glVertex2f");
  if (!core) return;
  // GetString answers only with the context current; either string may be null, which
  // FramebuffersOf and HasGlExtension both accept.
  const char* extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
  TFramebuffers kind = FramebuffersOf(reinterpret_cast<const char*>(gl.GetString(GL_VERSION)), extensions);
  if (kind == TFramebuffers::Gl11Only) return;
  // ARB_framebuffer_object names its entry points as GL 3.0 does.
  std::string suffix = kind == TFramebuffers::Ext ? "EXT" : "";
  // With kind Ext the names gain "EXT", for example "glGenFramebuffersEXT"; Core and Arb look up
  // the bare names.
  bool framebuffers = Load(gl.GenFramebuffers, lookup, "glGenFramebuffers" + suffix) &&
                      Load(gl.DeleteFramebuffers, lookup, "glDeleteFramebuffers" + suffix) &&
                      Load(gl.BindFramebuffer, lookup, "glBindFramebuffer" + suffix) &&
                      Load(gl.FramebufferTexture2D, lookup, "glFramebufferTexture2D" + suffix) &&
                      Load(gl.CheckFramebufferStatus, lookup, "glCheckFramebufferStatus" + suffix);
  if (!framebuffers) return;
  // The blit is optional: if it cannot be loaded, BlitFramebuffer stays null and CopyToBackBuffer
  // falls back to the quad instead of failing.
  if (kind != TFramebuffers::Ext || HasGlExtension(extensions, "GL_EXT_framebuffer_blit"))
    Load(gl.BlitFramebuffer, lookup, "glBlitFramebuffer" + suffix);
  gl.Framebuffers = kind;
}

// Only a pointer to gl is kept, so that table must outlive the picture. The texture gets storage
// with no data and becomes the framebuffer's one colour attachment.
bool TOwnedPicture::Create(const TPresentGl& gl, int width, int height) {
  gl_ = &gl;
  gl.GenTextures(1, &texture_);
  gl.BindTexture(GL_TEXTURE_2D, texture_);
  // One texel to one pixel: the quad copies exactly, without filtering.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexImage2D(GL_TEXTURE_2D, 0, kRgba8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  gl.GenFramebuffers(1, &framebuffer_);
  gl.BindFramebuffer(kFramebuffer, framebuffer_);
  gl.FramebufferTexture2D(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, texture_, 0);
  // If the framebuffer is incomplete, the default framebuffer is rebound and both objects are
  // deleted, so Exists is false and width_ and height_ keep their old values.
  if (gl.CheckFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
    gl.BindFramebuffer(kFramebuffer, 0);
    Delete();
    return false;
  }
  width_ = width;
  height_ = height;
  // The framebuffer is still bound here, so the clear fills the new texture, whose contents
  // TexImage2D left undefined; the picture stays bound on return.
  gl.Clear(GL_COLOR_BUFFER_BIT);
  return true;
}

void TOwnedPicture::Resize(int width, int height) {
  // When the picture does not exist or the size is unchanged, nothing happens, and nothing is
  // cleared.
  if (!Exists() || (width == width_ && height == height_)) return;
  // The current binding is saved so it can be restored. For example, if bound is 7 and
  // framebuffer_ is 5, picture 5 is cleared and 7 is bound again. If bound is 5, the picture
  // simply stays bound.
  GLint bound = 0;
  gl_->GetIntegerv(kFramebufferBinding, &bound);
  Allocate(width, height);
  gl_->BindFramebuffer(kFramebuffer, framebuffer_);
  gl_->Clear(GL_COLOR_BUFFER_BIT);
  if (static_cast<GLuint>(bound) != framebuffer_) gl_->BindFramebuffer(kFramebuffer, static_cast<GLuint>(bound));
}

void TOwnedPicture::Allocate(int width, int height) {
  // New storage for the same texture: the framebuffer keeps its attachment.
  gl_->BindTexture(GL_TEXTURE_2D, texture_);
  gl_->TexImage2D(GL_TEXTURE_2D, 0, kRgba8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_->BindTexture(GL_TEXTURE_2D, 0);
  width_ = width;
  height_ = height;
}

void TOwnedPicture::Bind() {
  if (Exists()) gl_->BindFramebuffer(kFramebuffer, framebuffer_);
}

// Both rectangles are the picture's full size and the filter is nearest, so pixels copy one to
// one. The draw target is left on the default framebuffer.
void TOwnedPicture::CopyToBackBuffer() {
  if (!Exists()) return;
  if (!gl_->BlitFramebuffer) {
    CopyByQuad();
    return;
  }
  gl_->BindFramebuffer(kReadFramebuffer, framebuffer_);
  gl_->BindFramebuffer(kDrawFramebuffer, 0);
  gl_->BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Identity matrices make the quad's corners at -1..1 fill the viewport, and texture coordinates
// 0..1 spread the whole texture across it.
void TOwnedPicture::CopyByQuad() {
  gl_->BindFramebuffer(kFramebuffer, 0);
  // The scene's state comes back whole: blending, the texture unit, the
  // current colour and matrix mode (attributes), and both matrices.
  gl_->PushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  // With blending off and GL_REPLACE set, the texels overwrite the back buffer, and the current
  // colour cannot tint them.
  gl_->Disable(GL_BLEND);
  gl_->Enable(GL_TEXTURE_2D);
  gl_->BindTexture(GL_TEXTURE_2D, texture_);
  gl_->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  gl_->MatrixMode(GL_PROJECTION);
  gl_->PushMatrix();
  gl_->LoadIdentity();
  gl_->MatrixMode(GL_MODELVIEW);
  gl_->PushMatrix();
  gl_->LoadIdentity();
  // The viewport is the scene's, the picture's size: texel centres land on
  // pixel centres.
  gl_->Begin(GL_QUADS);
  gl_->TexCoord2f(0, 0);
  gl_->Vertex2f(-1, -1);
  gl_->TexCoord2f(1, 0);
  gl_->Vertex2f(1, -1);
  gl_->TexCoord2f(1, 1);
  gl_->Vertex2f(1, 1);
  gl_->TexCoord2f(0, 1);
  gl_->Vertex2f(-1, 1);
  gl_->End();
  // The modelview matrix is popped first because it is the current mode. PopAttrib then restores
  // the scene's matrix mode through GL_TRANSFORM_BIT.
  gl_->PopMatrix();
  gl_->MatrixMode(GL_PROJECTION);
  gl_->PopMatrix();
  gl_->PopAttrib();
}

// Each handle is deleted only if it is non-zero, then both are zeroed. On a picture that was never
// made, or is already deleted, gl_ is not touched.
void TOwnedPicture::Delete() {
  if (framebuffer_) gl_->DeleteFramebuffers(1, &framebuffer_);
  if (texture_) gl_->DeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
}

}  // namespace CgWindow
