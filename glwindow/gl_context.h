// The one seam between a window front door and OpenGL: the demo's and the
// saver's forms (TCGForm, on WGL or GLX), hack mode in a host's window (GLX)
// and each output's surface of the Wayland saver (EGL) all reach GL through
// a TGlContext: make current, resize, present, release. Presenting and the
// picture Drelm owns where the back buffer cannot be trusted (present_choice.h,
// owned_picture.h) live here once; a platform only fills in its context
// (TContextFiller, in wgl*.cpp, glx*.cpp, egl_*.cpp). drelm-render's
// offscreen context and the page keep their own: their buffers hold the
// picture already.
#pragma once
#include <memory>

#include "glwindow/owned_picture.h"
#include "glwindow/present_choice.h"

namespace CgWindow {

// A platform's context on one drawable.
class TContextFiller {
 public:
  virtual ~TContextFiller() = default;
  virtual bool MakeCurrent() = 0;
  virtual bool Swap() = 0;
  // The drawable changed size (a Wayland window is resized by its client).
  virtual void Resize(int /*width*/, int /*height*/) {}
  // Lets go of the drawable's context: with it current, nothing is after.
  virtual void Release() = 0;
  // Any GL entry point by name, GL 1.1's too; null where there is none.
  virtual void* ProcAddress(const char* name) = 0;
  // What a swap leaves in the back buffer, with the context current.
  virtual TSwapPromise Promise() = 0;
  // The age of the back buffer after a swap (where the promise is its age).
  virtual int BufferAge() { return 0; }
  // Waits for interval refreshes in each swap (0: none); false without a
  // swap control.
  virtual bool SetSwapInterval(int /*interval*/) { return false; }
};

// What a front door draws over a finished frame in the back buffer, after
// the picture reached it and before the swap (the lock's prompt): never part
// of the picture, so the next frame's veil does not dim what was under it.
class TOverlay {
 public:
  virtual void DrawOver(int width, int height) = 0;

 protected:
  ~TOverlay() = default;
};

class TGlContext {
 public:
  TGlContext() = default;
  TGlContext(const TGlContext&) = delete;
  TGlContext& operator=(const TGlContext&) = delete;

  // Takes filler's context over a drawable of width x height, makes it
  // current and chooses the way of presenting (DRELM_PRESENT read here).
  // False when it could not be made current: GL was asked nothing, and the
  // caller releases it.
  bool Open(std::unique_ptr<TContextFiller> filler, int width, int height);
  bool IsOpen() const { return filler_ != nullptr; }
  // The drawable's context current, and the scene's target bound in it.
  bool MakeCurrent();
  // The drawable's new size: an owned picture becomes a black one of that
  // size. With the context current on one of its drawables.
  void Resize(int width, int height);
  // The finished frame to the screen, with over drawn on it if given; the
  // next frame draws where this one did.
  bool Present(TOverlay* over = nullptr);
  // From now on the scene draws in a picture of its own wherever the context
  // can make one, even where the back buffer is kept: an overlay drawn in
  // the back buffer would otherwise stay under the next frame. A black
  // picture, as after a resize.
  void OwnPicture();
  // Lets the drawable's GL go (the picture with it); closed afterwards.
  void Release();
  bool SetSwapInterval(int interval);
  // The largest viewport the implementation draws (GL_MAX_VIEWPORT_DIMS);
  // false before Open or where it says nothing.
  bool MaxViewport(int& width, int& height) const;

  TPresentWay Way() const { return way_; }
  const TPresentFacts& Facts() const { return facts_; }

 private:
  void Own();
  // The picture's size for a drawable's: no larger than can be drawn.
  int Clamped(int size, int limit) const { return limit > 0 && size > limit ? limit : size; }

  std::unique_ptr<TContextFiller> filler_;
  TPresentGl gl_;
  TOwnedPicture picture_;
  TPresentFacts facts_;
  TPresentWay way_ = TPresentWay::Direct;
  bool watchAge_ = false;
  int width_ = 0, height_ = 0;
  int maxWidth_ = 0, maxHeight_ = 0;
};

}  // namespace CgWindow
