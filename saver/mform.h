// TMForm: the window that shows the scene, full screen and topmost in saver
// mode, an ordinary sizeable window in the demo. Its creation wires the scene
// together; afterwards it keeps the projection in step with its size,
// measures the frame rate and, in saver mode, watches the input.
#pragma once
#include <cstdint>
#include <string>

#include "glwindow/cgwindow.h"
#include "saver/fps_meter.h"
#include "saver/scene.h"

namespace Drelmu {

// True in saver mode (/S), false in the demo; set before the form is made.
extern bool ScreenSaverMode;

class TMForm : public CgWindow::TCGForm, private TFpsMeter {
 public:
  explicit TMForm(Forms::TObject* owner);

  void FormCreate(Forms::TObject* sender);
  void FormResize(Forms::TObject* sender);
  void FormDestroy(Forms::TObject* sender);
  void FormClick(Forms::TObject* sender);

  void AppMessage(Forms::TMsg& msg, bool& handled);
  void AppIdle(Forms::TObject* sender, bool& done);
  void SetupProjection();
  void MeasureFps(int32_t tick);

  float Fps() const { return FFps; }
  Forms::TPoint FCursorStart;
  TScene Scene;

 protected:
  Forms::TNotifyEvent FindPublishedMethod(std::string_view name) override;
};

extern TMForm* MForm;

// The text of the demo's information box.
std::string InfoText();

}  // namespace Drelmu
