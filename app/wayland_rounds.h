// The per-output drawing both Wayland front doors share, the saver on its
// surfaces (wayland_saver.cpp) and the lock on its lock surfaces
// (wayland_lock.cpp): the list of per-output views, each with its own GL
// context, the one current context, the first failure kept, and the rounds
// that draw each view whose frame the compositor asked for once --delay has
// passed since its last. What a frame holds (the scene, the prompt over it)
// and when a round stops early stay with each front door.
//
// A view (TView) has: `output` and `surface` (what the backend made it
// for), `gl` (its CgWindow::TGlContext), `wanted` (configured, and a frame
// asked for), `gone` (its surface went) and `lastFrameUs` (Hack::Clock()
// at its last frame, 0 before the first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/hack_host.h"
#include "glwindow/egl_wayland.h"
#include "wayland/wayland_native.h"

namespace Drelm {

template <class TView>
class TOutputRounds {
 public:
  TOutputRounds(CgWindow::TEglDisplay& egl, uint32_t delayUs) : egl_(egl), delayUs_(delayUs) {}

  // A view for a surface just made, kept in the order the surfaces were made.
  TView& Add(std::unique_ptr<TView> view) {
    views_.push_back(std::move(view));
    return *views_.back();
  }

  // The view's EGL surface and context on its first configure, left
  // current; false, with the failure kept, when EGL gives none.
  bool OpenContext(TView& view, int width, int height) {
    std::string error;
    std::unique_ptr<CgWindow::TContextFiller> filler = egl_.CreateSurface(view.surface, width, height, error);
    if (!filler) {
      Failed(error);
      return false;
    }
    if (!view.gl.Open(std::move(filler), width, height)) {
      Failed(CgWindow::TEglDisplay::LastFailure("eglMakeCurrent"));
      view.gl.Release();
      current_ = nullptr;
      return false;
    }
    current_ = &view;
    return true;
  }

  // One surface and its own context current. Its projection and viewport
  // live in that context, set when its scene started or last resized:
  // nothing is set again and nothing cleared, so its trails go on.
  void MakeCurrent(TView& view) {
    if (current_ == &view) return;
    if (!view.gl.MakeCurrent()) Failed(CgWindow::TEglDisplay::LastFailure("eglMakeCurrent"));
    current_ = &view;
  }

  // The view's EGL surface goes now, before the surface under it (what else
  // lives in its context must go before this); the view itself after the
  // round that may be drawing.
  void Gone(TView& view) {
    if (view.gl.IsOpen()) {
      view.gl.Release();
      current_ = nullptr;  // EGL has nothing current now, whichever surface went
    }
    view.gone = true;
    view.wanted = false;
    anyGone_ = true;
  }

  // The run ends after this round, with the first failure's line.
  void Failed(const std::string& why) {
    if (!failed_) failure_ = why;
    failed_ = true;
  }
  bool HasFailed() const { return failed_; }
  const std::string& Failure() const { return failure_; }

  // The views whose surfaces went, once no round is drawing.
  void LetGoOfTheGone() {
    if (!anyGone_) return;
    std::erase_if(views_, [](const auto& view) { return view->gone; });
    anyGone_ = false;
  }

  // Draws each view whose frame is asked for and whose delay is over;
  // returns how long the loop may wait (-1: until the compositor speaks).
  // paint(view) draws its frame, its context current, and returns what to
  // present over it (nullptr: nothing); stopped() ends the round before the
  // next view.
  // While it draws, the backend's thread reads what the compositor sends: a
  // round over many large outputs takes long enough for a burst of input to
  // fill the socket, and a compositor drops a client it cannot write to.
  // What was read is dispatched between two surfaces' frames (input may end
  // the round early); it may take a surface away or add one, so the round
  // goes by index over the views, which stay where they are until it ends.
  template <class TPaint, class TStopped>
  int DrawWhatIsDue(TPaint&& paint, TStopped&& stopped) {
    LetGoOfTheGone();
    Wayland::StartReading();
    DrawRound(paint, stopped);
    Wayland::StopReading();
    LetGoOfTheGone();
    // After the round: what was dispatched in it may ask for a frame too.
    int timeoutMs = -1;
    int64_t now = Hack::Clock();
    for (const auto& view : views_) {
      if (!view->wanted || !view->gl.IsOpen()) continue;
      int64_t due = view->lastFrameUs + delayUs_;
      int ms = view->lastFrameUs == 0 || now >= due ? 0 : static_cast<int>((due - now + 999) / 1000);
      if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = ms;
    }
    return timeoutMs;
  }

 private:
  template <class TPaint, class TStopped>
  void DrawRound(TPaint& paint, TStopped& stopped) {
    int64_t now = Hack::Clock();
    for (size_t i = 0; i < views_.size() && !stopped(); ++i) {
      TView& view = *views_[i];
      if (!view.wanted || !view.gl.IsOpen()) continue;
      if (view.lastFrameUs != 0 && now < view.lastFrameUs + delayUs_) continue;
      MakeCurrent(view);
      CgWindow::TOverlay* over = paint(view);
      view.wanted = false;
      view.lastFrameUs = now;
      Wayland::RequestFrame(view.output);
      if (!view.gl.Present(over)) Failed(CgWindow::TEglDisplay::LastFailure("eglSwapBuffers"));
      if (!Wayland::DispatchWaiting()) break;  // the connection is lost: Pump says so
    }
  }

  CgWindow::TEglDisplay& egl_;
  const uint32_t delayUs_;
  std::vector<std::unique_ptr<TView>> views_;  // in the order their surfaces were made
  TView* current_ = nullptr;
  bool anyGone_ = false;
  bool failed_ = false;
  std::string failure_;  // what failed: the EGL call and EGL's error
};

}  // namespace Drelm
