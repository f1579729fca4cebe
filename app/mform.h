// TMForm: the window that shows the scene, full screen and topmost in saver
// mode, an ordinary sizeable window in the demo. Its creation loads the
// library and starts the scene's host in its GL context; afterwards it keeps
// the projection in step with its size, draws and presents a frame whenever
// the queue is empty and the display is ready for one, shows the measured rate in the demo's caption and, in
// saver mode, watches the input. In saver mode there is one on each monitor,
// each with a scene of its own; the first form made draws the frames of all
// of them in turn and watches the input of all, so input on any ends them
// all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glwindow/cgwindow.h"
#include "saver/scene_host.h"

namespace Drelmu {

// True in saver mode (/S), false in the demo; set before the form is made.
extern bool ScreenSaverMode;
// In saver mode, the monitor each saver form covers, in the order they are
// made (the first, the main form, on the primary); set before they are made.
// A form made past the list's end covers the primary monitor.
extern std::vector<Forms::TRect> SaverMonitors;

class TMForm : public CgWindow::TCGForm {
 public:
  explicit TMForm(Forms::TObject* owner);
  ~TMForm() override;

  void FormCreate(Forms::TObject* sender);
  void FormResize(Forms::TObject* sender);
  void FormDestroy(Forms::TObject* sender);
  void FormClick(Forms::TObject* sender);

  void AppMessage(Forms::TMsg& msg, bool& handled);
  void AppIdle(Forms::TObject* sender, bool& done);
  void SetupProjection();

  // The measured rate, FFps.
  float Fps() const { return Host.Fps(); }
  Forms::TPoint FCursorStart;
  TSceneHost Host;
  // When the next frame is due: at the display's refresh (or the rate
  // DRELM_REFRESH_HZ names, for tests), or back to back where
  // DRELM_UNPACED=1 asks for it (for benchmarks). The first form's
  // pacer keeps the pace of every form's frames.
  Forms::TFramePacer Pacer;

 protected:
  Forms::TNotifyEvent FindPublishedMethod(std::string_view name) override;
};

extern TMForm* MForm;

// The text of the demo's information box.
std::string InfoText();

}  // namespace Drelmu
