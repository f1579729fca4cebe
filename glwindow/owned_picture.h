// The picture Drelm owns where the back buffer cannot be trusted to keep the
// last frame: a framebuffer object with one colour texture at the drawable's
// size, into which the scene draws exactly as into a window. Presenting
// copies it into the back buffer (a blit, or one textured quad where the
// context has no blit) just before the swap. Every entry point, even GL
// 1.1's, is looked up by name through the context it belongs to, so this
// file links no GL of its own and runs as well on a recording stand-in.
#pragma once
#include <GL/gl.h>

#include <functional>

#include "glwindow/present_choice.h"

namespace CgWindow {

// The entry points presenting uses, with the calling convention of the
// platform's GL (APIENTRY).
struct TPresentGl {
  const GLubyte*(APIENTRY* GetString)(GLenum) = nullptr;
  void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
  void(APIENTRY* Clear)(GLbitfield) = nullptr;
  void(APIENTRY* GenTextures)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*) = nullptr;
  void(APIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
  void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
  void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint) = nullptr;
  // The quad's, where there is no blit.
  void(APIENTRY* PushAttrib)(GLbitfield) = nullptr;
  void(APIENTRY* PopAttrib)() = nullptr;
  void(APIENTRY* Enable)(GLenum) = nullptr;
  void(APIENTRY* Disable)(GLenum) = nullptr;
  void(APIENTRY* TexEnvi)(GLenum, GLenum, GLint) = nullptr;
  void(APIENTRY* MatrixMode)(GLenum) = nullptr;
  void(APIENTRY* PushMatrix)() = nullptr;
  void(APIENTRY* PopMatrix)() = nullptr;
  void(APIENTRY* LoadIdentity)() = nullptr;
  void(APIENTRY* Begin)(GLenum) = nullptr;
  void(APIENTRY* End)() = nullptr;
  void(APIENTRY* TexCoord2f)(GLfloat, GLfloat) = nullptr;
  void(APIENTRY* Vertex2f)(GLfloat, GLfloat) = nullptr;
  // Framebuffer objects: GL 3.0's or ARB's names, or EXT's.
  void(APIENTRY* GenFramebuffers)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* DeleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void(APIENTRY* BindFramebuffer)(GLenum, GLuint) = nullptr;
  void(APIENTRY* FramebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum(APIENTRY* CheckFramebufferStatus)(GLenum) = nullptr;
  void(APIENTRY* BlitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                  GLenum) = nullptr;  // null: the quad
  TFramebuffers Framebuffers = TFramebuffers::Gl11Only;
};

// The entry point named, or null: the context's own lookup.
using TProcLookup = std::function<void*(const char* name)>;

// Fills gl through lookup with the context current. Framebuffers stays Gl11Only
// where the context has none, or lacks one of their entry points, or one
// of GL 1.1's the picture needs.
void LoadPresentGl(TPresentGl& gl, const TProcLookup& lookup);

class TOwnedPicture {
 public:
  // Makes the picture at width x height, black, and binds it for drawing.
  // False (and nothing made) where the driver cannot draw into it.
  bool Create(const TPresentGl& gl, int width, int height);
  bool Exists() const { return framebuffer_ != 0; }
  // A black picture of the new size; what is bound for drawing stays bound
  // (another drawable's picture may be, in a context that several share).
  void Resize(int width, int height);
  // The scene draws into the picture from here on.
  void Bind();
  // Copies the picture into the back buffer of the default framebuffer,
  // which stays bound for the swap that follows; every other state stays.
  void CopyToBackBuffer();
  // With the context current.
  void Delete();

 private:
  void Allocate(int width, int height);
  void CopyByQuad();

  const TPresentGl* gl_ = nullptr;
  GLuint framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace CgWindow
