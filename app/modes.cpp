// The order of the start matters: the hosts' modes first (the Wayland saver,
// then hack mode), then the single-copy guard
// taken before the look for a running copy's windows, so copies started
// together cannot all pass; and every path ends through Rtl::Halt, so every
// end destroys the forms (and with them the GL contexts) the same way.
#include "app/modes.h"

#include "app/configu.h"
#include "app/host_modes.h"
#include "app/mform.h"
#include "forms/embedded_resources.h"
#include "forms/forms.h"
#include "resources/definitions.h"
#include "resources/embedded_data.h"
#include "rtl/command_line.h"
#include "rtl/halt.h"

namespace Drelm {

void RunProgram() {
  using Forms::Application;
  // The Linux hosts' modes come before everything else: a host runs one
  // hack per screen and the Wayland saver one scene per output, so the
  // single-copy rule below is the Windows modes' alone, and neither takes
  // part in its guard.
  if (RunWaylandIfRequested()) Rtl::Halt(0);
  if (RunEmbeddedIfRequested()) Rtl::Halt(0);
  // The forms' pictures, where the platform has no resource section.
  Forms::SetResourceLookup(Resources::EmbeddedResource);

  TMode mode = ChooseMode(Rtl::ParamCount(), Rtl::ParamStr(1));
  // Copies started together would all pass the look for windows below, none
  // having made its window yet: the modes that open a window first take the
  // guard, which only one of them gets.
  if (mode != TMode::None && !Forms::TakeSingleCopyGuard()) Rtl::Halt(1);
  // A copy that is running, in any mode, keeps its window classes alive.
  // Arguments that select no mode take no guard and open no window: they end
  // with 0, with a display or without one, where no copy can be running.
  if (Forms::FindWindowByClass("TMForm")) Rtl::Halt(1);
  if (Forms::FindWindowByClass("TConfigFrm")) Rtl::Halt(1);

  switch (mode) {
    case TMode::Saver:
      Drelmu::ScreenSaverMode = true;
      Application->Initialize();
      Application->Title = Resources::kSaverTitle;
      // One saver window on each monitor, the main form on the primary.
      Drelmu::SaverMonitors = Forms::SaverMonitorRects();
      Application->CreateForm(Drelmu::MForm);
      for (size_t i = 1; i < Drelmu::SaverMonitors.size(); ++i) {
        Drelmu::TMForm* other = nullptr;
        Application->CreateForm(other);
        other->Show();
      }
      Application->CreateForm(Configu::ConfigFrm);
      Configu::ConfigFrm->SetVisible(false);
      Application->Run();
      break;
    case TMode::Configure:
      Application->Initialize();
      Application->Title = Resources::kTitle;
      Application->CreateForm(Configu::ConfigFrm);
      Application->Run();
      break;
    case TMode::Demo:
      Drelmu::ScreenSaverMode = false;
      Application->Initialize();
      Application->Title = Resources::kTitle;
      Application->CreateForm(Drelmu::MForm);
      Application->Run();
      break;
    case TMode::None:
      break;
  }
  Rtl::Halt(0);
}

}  // namespace Drelm
