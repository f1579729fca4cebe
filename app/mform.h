// TMForm: the window that shows the scene, full screen and topmost in saver
// mode, an ordinary sizeable window in the demo. Its creation loads the
// library and starts the scene's host in its GL context; afterwards it keeps
// the projection in step with its size, draws and presents a frame whenever
// the queue is empty and the display is ready for one, shows the measured rate in the demo's caption and, in
// saver mode, watches the input.
#pragma once
#include <cstdint>
#include <string>

#include "glwindow/cgwindow.h"
#include "saver/scene_host.h"

namespace Drelmu {

// True in saver mode (/S), false in the demo; set before the form is made.
extern bool ScreenSaverMode;

class TMForm : public CgWindow::TCGForm {
 public:
  explicit TMForm(Forms::TObject* owner);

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
  // When the next frame is due: at the display's refresh, or back to back
  // where DRELM_UNPACED=1 asks for it (for benchmarks).
  Forms::TFramePacer Pacer;

 protected:
  Forms::TNotifyEvent FindPublishedMethod(std::string_view name) override;
};

extern TMForm* MForm;

// The text of the demo's information box.
std::string InfoText();

}  // namespace Drelmu
