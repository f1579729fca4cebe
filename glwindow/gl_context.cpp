// The context seam (gl_context.h). Drawing directly, presenting is the swap
// alone, so a platform that keeps its promise sees no call but the swap;
// owning, it is copy, swap, rebind. A picture that cannot be made (an
// incomplete framebuffer) leaves the drawable drawing directly.
#include "glwindow/gl_context.h"

#include <cstdlib>
#include <utility>

namespace CgWindow {

bool TGlContext::Open(std::unique_ptr<TContextFiller> filler, int width, int height) {
  filler_ = std::move(filler);
  width_ = width;
  height_ = height;
  way_ = TPresentWay::Direct;
  maxWidth_ = maxHeight_ = 0;
  // Without its context current GL can be asked nothing.
  if (!filler_->MakeCurrent()) return false;
  LoadPresentGl(gl_, [this](const char* name) { return filler_->ProcAddress(name); });
  facts_ = {filler_->Promise(), gl_.Framebuffers, PresentForceFrom(std::getenv("DRELM_PRESENT"))};
  MaxViewport(maxWidth_, maxHeight_);
  watchAge_ = WatchesBufferAge(facts_);
  if (ChoosePresentWay(facts_) == TPresentWay::Owned) Own();
  return true;
}

void TGlContext::Own() {
  watchAge_ = false;
  if (picture_.Create(gl_, Clamped(width_, maxWidth_), Clamped(height_, maxHeight_))) way_ = TPresentWay::Owned;
}

bool TGlContext::MakeCurrent() {
  if (!filler_) return false;
  bool made = filler_->MakeCurrent();
  picture_.Bind();
  return made;
}

void TGlContext::Resize(int width, int height) {
  if (!filler_) return;
  width_ = width;
  height_ = height;
  filler_->Resize(width, height);
  picture_.Resize(Clamped(width, maxWidth_), Clamped(height, maxHeight_));
}

void TGlContext::OwnPicture() {
  if (filler_ && way_ == TPresentWay::Direct && gl_.Framebuffers != TFramebuffers::Gl11Only) Own();
}

bool TGlContext::Present(TOverlay* over) {
  if (!filler_) return false;
  picture_.CopyToBackBuffer();
  if (over) over->DrawOver(width_, height_);
  bool swapped = filler_->Swap();
  if (picture_.Exists()) {
    picture_.Bind();
  } else if (watchAge_ && WayAfterSwap(facts_, filler_->BufferAge()) == TPresentWay::Owned) {
    // The last frame went with the swap: the trails start again from
    // black, as after a resize, and stay in our own picture from now on.
    Own();
  }
  return swapped;
}

void TGlContext::Release() {
  if (!filler_) return;
  if (picture_.Exists()) {
    filler_->MakeCurrent();
    picture_.Delete();
  }
  filler_->Release();
  filler_.reset();
  way_ = TPresentWay::Direct;
}

bool TGlContext::MaxViewport(int& width, int& height) const {
  if (!filler_ || !gl_.GetIntegerv) return false;
  GLint dims[2] = {0, 0};
  gl_.GetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  if (dims[0] <= 0 || dims[1] <= 0) return false;
  width = dims[0];
  height = dims[1];
  return true;
}

bool TGlContext::SetSwapInterval(int interval) { return filler_ && filler_->SetSwapInterval(interval); }

}  // namespace CgWindow
