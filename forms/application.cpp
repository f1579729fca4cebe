// The application's message loop: the OnMessage hook sees each message before
// it is dispatched, the idle handler runs only when the queue is empty and
// the loop waits only when it says it is done; every handler runs under
// Protect, so an error of ours shows in a box and the loop goes on.
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "forms/platform.h"
#include "rtl/halt.h"

#include <new>

namespace Forms {

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {
void DestroyApplicationForms() { Application->DestroyForms(); }
}  // namespace

void TApplication::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Platform::Initialize();
  // The orderly exit destroys the forms, whichever way the program ends.
  Rtl::AddExitProc(DestroyApplicationForms);
}

void TApplication::Run() {
  if (MainForm) MainForm->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() { Platform::PostQuitMessage(); }

bool TApplication::ProcessMessage() {
  TMsg msg;
  if (!Platform::PollMessage(msg)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) Protect([&] { OnMessage(msg, handled); });
  if (!handled) Protect([&] { Platform::DeliverMessage(msg); });
  return true;
}

bool TApplication::AwaitFrame(TFramePacer& pacer) {
  int64_t now = Platform::PaceClock();
  if (int64_t wait = pacer.Remaining(now)) {
    // A message ends the wait early: the loop takes it and asks again.
    Platform::WaitMessageFor(wait);
    now = Platform::PaceClock();
    if (pacer.Remaining(now)) return false;
  }
  pacer.Drawn(now);
  return true;
}

void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  bool done = true;
  if (OnIdle) Protect([&] { OnIdle(this, done); });
  if (done && !terminated_) Platform::WaitMessage();
}

void TApplication::ShowException(const std::exception& e) {
  // Running out of memory is the framework's own error, with its own text,
  // not the library's name for it ("std::bad_alloc").
  std::string text = dynamic_cast<const std::bad_alloc*>(&e) ? kOutOfMemoryText : e.what();
  if (!text.empty() && text.back() != '.') text += '.';
  ShowModalBox(text, TBoxIcon::biError);
}

void TApplication::Protect(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // Errors of the run time and the framework; anything else is not ours
    // to swallow.
    ShowException(e);
  }
}

TForm* TApplication::FindForm(TWindow window) const {
  for (TForm* form : forms_)
    if (form->HandleAllocated() && form->Handle() == window) return form;
  return nullptr;
}

void TApplication::DestroyForms() {
  OnIdle = nullptr;
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    form->BeforeDestruction();
    forms_.pop_back();
    if (form == MainForm) MainForm = nullptr;
    delete form;
  }
}

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  Platform::SetCursorHidden(cursor == TCursor::crNone);
}

bool FindWindowByClass(const char* className) {
  // No window is to be found where no window system can be reached.
  return Platform::TryInitialize() && Platform::FindWindowByClass(className);
}

bool TakeSingleCopyGuard() {
  Platform::Initialize();
  return Platform::TakeSingleCopyGuard();
}

TPoint GetCursorPos() { return Platform::GetCursorPos(); }

int64_t PaceClock() { return Platform::PaceClock(); }

double RefreshRate(TForm& form) { return Platform::RefreshRate(form); }

std::vector<TRect> SaverMonitorRects() {
  Platform::Initialize();
  // The list is never empty: no fallback is needed.
  return SaverRects(Platform::Monitors(), {});
}

void ShowModalBox(const std::string& text, TBoxIcon icon) {
  Platform::Initialize();
  Platform::TBox* box = Platform::CreateBox(Application->Title, text, icon);
  while (!Platform::BoxClosed(box) && !Application->Terminated()) Application->HandleMessage();
  Platform::DestroyBox(box);
}

void ShowMessage(const std::string& text) { ShowModalBox(text, TBoxIcon::biNone); }

}  // namespace Forms
