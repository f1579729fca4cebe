// The prompt's picture over a lock surface's frame (prompt_overlay_gl.cpp):
// a texture of its own in the surface's context, filled only when the
// picture changes, and one textured quad in the middle of the drawable,
// drawn after the frame reached the back buffer and before the swap, so
// that the scene's picture never holds it. GL 1.1 only (a texture of
// powers of two sizes, filled part by part), every state it touches put
// back.
#pragma once
#include <GL/gl.h>

#include "lock/prompt_picture.h"

namespace Lock {

class TPromptOverlay {
 public:
  // With the surface's context current.
  void Upload(const TPromptPicture& picture);
  // Over the back buffer of a drawable of width x height pixels.
  void Draw(int width, int height) const;
  // With the surface's context current.
  void Release();

 private:
  GLuint texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
  int width_ = 0, height_ = 0;  // the picture's
};

}  // namespace Lock
