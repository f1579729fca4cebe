// The form's handlers: in saver mode the window's style is set before InitGL
// creates it, and the library is loaded before then too, so a library that
// cannot load ends the run with its message before any window shows; the
// frame is drawn from the idle handler, which never reports itself done but
// waits, taking messages as they come, until the display is ready for the
// next frame.
#include "app/mform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "app/input_filter.h"
#include "forms/dialogs.h"
#include "resources/definitions.h"
#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "rtl/random.h"
#include "saver/library_loader.h"

namespace Drelmu {

bool ScreenSaverMode = false;
std::vector<Forms::TRect> SaverMonitors;
TMForm* MForm = nullptr;

std::string InfoText() {
  const auto& lines = Resources::InfoLines();
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

namespace {

// Every form that draws, in the order they were made: the first draws the
// frames of all.
std::vector<TMForm*> g_scenes;

// Frames back to back, as fast as they can be drawn: the benchmarks' setting.
bool Unpaced() {
  const char* value = std::getenv("DRELM_UNPACED");
  return value && std::strcmp(value, "1") == 0;
}

// The refresh rate DRELM_REFRESH_HZ names in place of the display's, or 0.
// The tests' virtual frame buffers report none (taken as 60 Hz); a slow one
// set there keeps paced frames so far below frames drawn back to back that
// no load on the machine brings the two together.
double TestRefreshRate() {
  if (const char* value = std::getenv("DRELM_REFRESH_HZ")) {
    char* end = nullptr;
    double hz = std::strtod(value, &end);
    if (end != value && *end == '\0' && std::isfinite(hz) && hz > 0) return hz;
  }
  return 0;
}

}  // namespace

TMForm::TMForm(Forms::TObject* owner) : TCGForm(owner, Resources::MFormDefinition) {}

TMForm::~TMForm() { std::erase(g_scenes, this); }

Forms::TNotifyEvent TMForm::FindPublishedMethod(std::string_view name) {
  if (name == "FormCreate") return [this](Forms::TObject* s) { FormCreate(s); };
  if (name == "FormResize") return [this](Forms::TObject* s) { FormResize(s); };
  if (name == "FormDestroy") return [this](Forms::TObject* s) { FormDestroy(s); };
  if (name == "FormClick") return [this](Forms::TObject* s) { FormClick(s); };
  return nullptr;
}

void TMForm::FormCreate(Forms::TObject*) {
  size_t index = g_scenes.size();
  bool lead = index == 0;
  if (ScreenSaverMode) {
    // Before InitGL makes the window, so it comes into being borderless,
    // maximised and topmost, on its own monitor.
    BorderStyle = Forms::TBorderStyle::bsNone;
    WindowState = Forms::TWindowState::wsMaximized;
    FormStyle = Forms::TFormStyle::fsStayOnTop;
    if (index < SaverMonitors.size()) MonitorBounds = SaverMonitors[index];
    Forms::Screen->SetCursor(Forms::TCursor::crNone);
    FCursorStart = Forms::GetCursorPos();
    if (lead) Forms::Application->OnMessage = [this](Forms::TMsg& msg, bool& handled) { AppMessage(msg, handled); };
  }
  // Before InitGL: a library that cannot load ends the saver before its
  // window appears.
  std::string path = ShapeLibraryPath(Rtl::ParamStr(0));
  std::vector<TShape> library;
  if (!LoadShapes(path, library)) {
    Forms::ShowMessage(CannotLoadMessage(path));
    Rtl::Halt(1);
  }
  InitGL();
  // The first scene is seeded from the clock, as every run of the saver
  // differs; the others go on from where its choices left the generator, so
  // scenes started in the same millisecond still differ.
  Host.Start(std::move(library), ClientWidth(), ClientHeight(), lead ? std::nullopt : std::optional(Rtl::RandSeed));
  g_scenes.push_back(this);
  // The driver's swap control where it has one; the pacer checks that its
  // swaps wait and otherwise keeps to the refresh rate itself. Only the
  // first form's swap waits: each wait would cost the others a refresh.
  // A refresh named in the environment is not the display's, whose wait
  // would not keep to it: the timer keeps the frames to it from the first,
  // with no trial of the swaps, whose outcome a busy machine could sway.
  bool unpaced = Unpaced();
  double testHz = TestRefreshRate();
  bool swapControl = FContext.SetSwapInterval(unpaced || !lead || testHz > 0 ? 0 : 1);
  if (!lead) return;
  double hz = testHz > 0 ? testHz : Forms::RefreshRate(*this);
  Pacer.Start(hz, swapControl && !unpaced, unpaced, Forms::PaceClock());
  Forms::Application->OnIdle = [this](Forms::TObject* sender, bool& done) { AppIdle(sender, done); };
}

void TMForm::FormResize(Forms::TObject*) {
  // With a form on each monitor, another form's context may be current.
  if (g_scenes.size() > 1) MakeCurrent();
  SetupProjection();
}

void TMForm::SetupProjection() {
  // A resize that comes while InitGL makes the window finds no current
  // context; its GL calls do nothing. A height of 0 gives an infinite or
  // undefined aspect, which raises nothing; the next resize mends it. The
  // picture the frames are drawn in takes the new size first, so that the
  // scene's clear finds it.
  FContext.Resize(ClientWidth(), ClientHeight());
  Host.ResizeAndClear(ClientWidth(), ClientHeight());
}

void TMForm::AppIdle(Forms::TObject*, bool& done) {
  done = false;
  // Not yet due: the wait ended for a message, which the loop takes first.
  if (!Forms::Application->AwaitFrame(Pacer)) return;
  // Each form draws into its own context; one form's stays current.
  bool several = g_scenes.size() > 1;
  for (TMForm* form : g_scenes) {
    if (several) form->MakeCurrent();
    // The caption changes only when the meter closes a window, about twice
    // a second.
    if (form->Host.Frame() && !ScreenSaverMode) form->SetCaption(Resources::DemoCaption(form->Host.Fps()));
    form->PageFlip();
  }
}

void TMForm::AppMessage(Forms::TMsg& msg, bool&) {
  // Handled stays false: the message is dispatched as usual. A move over a
  // window on another monitor is measured in screen coordinates, as one
  // over this window, whose client area starts at the screen's origin.
  Forms::TMsg seen = msg;
  if (seen.message == WM_MOUSEMOVE && seen.hwnd != Handle()) seen.lParam = Forms::MakePointParam(seen.pt.X, seen.pt.Y);
  if (EndsSaver(seen, FCursorStart)) Forms::Application->Terminate();
}

void TMForm::FormClick(Forms::TObject*) {
  if (!ScreenSaverMode) Forms::ShowMessage(InfoText());
}

void TMForm::FormDestroy(Forms::TObject*) {
  if (ScreenSaverMode) Forms::Screen->SetCursor(Forms::TCursor::crDefault);
  Forms::Application->OnIdle = nullptr;
}

}  // namespace Drelmu
