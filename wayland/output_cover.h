// Which of a compositor's outputs carry a saver surface (the Wayland saver):
// an output gets its surface once it has described itself and the saver
// shows, so one plugged in while it shows is covered like the first ones;
// one that goes takes its surface with it; a surface the compositor closes
// is let go; hiding lets every surface go and covers no output that comes.
// When every surface the saver had is gone, a saver without an idle watch
// has ended. The backend tells it the compositor's events and does what it
// asks through TCoverSurfaces; platform-neutral so that the bookkeeping is
// unit-tested in every tree.
#pragma once
#include <cstdint>
#include <vector>

namespace Wayland {

// The backend's side: outputs are named by the compositor's number for
// them, surfaces by small numbers new for each surface.
class TCoverSurfaces {
 public:
  virtual void MakeSurface(uint32_t output, int surface) = 0;
  virtual void DestroySurface(uint32_t output, int surface) = 0;

 protected:
  ~TCoverSurfaces() = default;
};

class TOutputCover {
 public:
  explicit TOutputCover(TCoverSurfaces* surfaces = nullptr) : surfaces_(surfaces) {}

  // The compositor's outputs: announced, described (its first and every
  // later done event), removed.
  void Announced(uint32_t output);
  void Described(uint32_t output);
  void Removed(uint32_t output);
  // The compositor closed the output's surface, or gave it its size.
  void Closed(uint32_t output);
  void Configured(uint32_t output);

  // A surface on every described output now and on each described later.
  void Show();
  // Every surface goes; no output is covered until the next Show.
  void Hide();
  // The saver waits for an idle watch: no surface left is not its end.
  void KeepRunning() { keepRunning_ = true; }

  int SurfaceCount() const;
  // A surface the saver had was configured and none is left, with no idle
  // watch to show it again.
  bool Ended() const { return !keepRunning_ && configured_ && SurfaceCount() == 0; }

 private:
  struct TRecord {
    uint32_t output = 0;
    bool described = false;
    int surface = 0;
  };
  TRecord* Find(uint32_t output);
  void Make(TRecord& record);
  void Destroy(TRecord& record);

  TCoverSurfaces* surfaces_;
  std::vector<TRecord> records_;
  bool showing_ = false;
  bool keepRunning_ = false;
  bool configured_ = false;
  int nextSurface_ = 1;
};

}  // namespace Wayland
