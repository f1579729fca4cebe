// Which of a compositor's outputs carry a saver surface (the Wayland saver):
// an output gets its surface once it has described itself and the saver
// shows, so one plugged in while it shows is covered like the first ones;
// one that goes takes its surface with it; a surface the compositor closes
// is let go; hiding lets every surface go and covers no output that comes.
// When every surface the saver had is gone, a saver without an idle watch
// has ended. The rules hold no list of their own: they run over the
// backend's records of its outputs (each one a TCoveredOutput), are told
// the compositor's events on one record, and make and destroy surfaces
// through TCoverSurfaces. Platform-neutral so that the bookkeeping is
// unit-tested in every tree.
#pragma once

namespace Wayland {

// What the rules know of one output; the backend's record of the output
// is one.
struct TCoveredOutput {
  bool described = false;  // its first done event came: its size and place are known
  bool covered = false;    // it carries a surface
};

// The backend's side: makes or destroys the output's surface.
class TCoverSurfaces {
 public:
  virtual void MakeSurface(TCoveredOutput& output) = 0;
  virtual void DestroySurface(TCoveredOutput& output) = 0;

 protected:
  ~TCoverSurfaces() = default;
};

class TOutputCover {
 public:
  explicit TOutputCover(TCoverSurfaces* surfaces = nullptr) : surfaces_(surfaces) {}

  // The output described itself (its first and every later done event),
  // or is about to be removed.
  void Described(TCoveredOutput& output);
  void Removed(TCoveredOutput& output) { Destroy(output); }
  // The compositor closed the output's surface, or gave it its size.
  void Closed(TCoveredOutput& output) { Destroy(output); }
  void Configured(const TCoveredOutput& output);

  // A surface on every described output of outputs (the backend's list of
  // pointers to its records) now, and on each described later.
  template <class TOutputs>
  void Show(const TOutputs& outputs) {
    showing_ = true;
    for (const auto& output : outputs) Make(*output);
  }
  // Every surface goes; no output is covered until the next Show.
  template <class TOutputs>
  void Hide(const TOutputs& outputs) {
    showing_ = false;
    for (const auto& output : outputs) Destroy(*output);
  }
  // The saver waits for an idle watch: no surface left is not its end.
  void KeepRunning() { keepRunning_ = true; }

  int SurfaceCount() const { return surfaceCount_; }
  // A surface the saver had was configured and none is left, with no idle
  // watch to show it again.
  bool Ended() const { return !keepRunning_ && configured_ && surfaceCount_ == 0; }

 private:
  void Make(TCoveredOutput& output);
  void Destroy(TCoveredOutput& output);

  TCoverSurfaces* surfaces_;
  int surfaceCount_ = 0;
  bool showing_ = false;
  bool keepRunning_ = false;
  bool configured_ = false;
};

}  // namespace Wayland
