#include "app/modes.h"

#include "app/configu.h"
#include "app/embedded.h"
#include "forms/forms.h"
#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "saver/mform.h"

namespace Drelm {

void RunProgram() {
  using Forms::Application;
  // A copy that is running, in any mode, keeps its window classes alive.
  if (Forms::FindWindowByClass("TMForm")) Rtl::Halt(1);
  if (Forms::FindWindowByClass("TConfigFrm")) Rtl::Halt(1);

  // The Linux screen-saver machinery's own options come before the table.
  if (RunEmbeddedIfRequested()) Rtl::Halt(0);

  switch (ChooseMode(Rtl::ParamCount(), Rtl::ParamStr(1))) {
    case TMode::Saver:
      Drelmu::ScreenSaverMode = true;
      Application->Initialize();
      Application->Title = "Drelm Screensaver";
      Application->CreateForm(Drelmu::MForm);
      Application->CreateForm(Configu::ConfigFrm);
      Configu::ConfigFrm->SetVisible(false);
      Application->Run();
      break;
    case TMode::Configure:
      Application->Initialize();
      Application->Title = "Drelm 2 Screensaver";
      Application->CreateForm(Configu::ConfigFrm);
      Application->Run();
      break;
    case TMode::Demo:
      Drelmu::ScreenSaverMode = false;
      Application->Initialize();
      Application->Title = "Drelm 2 Screensaver";
      Application->CreateForm(Drelmu::MForm);
      Application->Run();
      break;
    case TMode::None:
      break;
  }
  Rtl::Halt(0);
}

}  // namespace Drelm
