// drelm --lock: the Wayland session locked behind the saver's scene. The
// compositor's ext-session-lock-v1 gives every output a lock surface (and
// every output plugged in while locked), on which the scene runs as on the
// saver's surfaces: its own GL context, scene host and picture, at the
// output's physical pixels, paced by its frame callbacks and --delay. Over
// each frame the prompt is drawn (lock/prompt_overlay.h), never into the
// scene's picture. Keys go through xkbcommon with the compositor's keymap
// to the prompt; PAM's conversation runs on a worker (lock/authenticator.h)
// and only its success unlocks (unlock_and_destroy), ending with 0. No
// protocol log is written (WAYLAND_DEBUG would log each key's code).
// Failing safe: without the protocol, one line and 1, nothing drawn; a lock
// the compositor refuses (another client holds it) or ends, one line and 1;
// a signal ends the process without unlocking, so the session stays locked
// and another drelm --lock can take the lock over. With --idle it waits for
// the idle watch and locks each time the session has been idle so long, and
// each time logind's Lock signal asks for it (loginctl lock-session).
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/hack_host.h"
#include "app/hack_signals.h"
#include "app/wayland_lock.h"
#include "app/wayland_rounds.h"
#include "glwindow/egl_wayland.h"
#include "lock/auth_dialogue.h"
#include "lock/authenticator.h"
#include "lock/password_prompt.h"
#include "lock/prompt_overlay.h"
#include "lock/prompt_picture.h"
#include "lock/secret.h"
#include "lock/xkb_keyboard.h"
#include "saver/scene_host.h"
#include "wayland/wayland_native.h"

namespace Drelm {

namespace {

namespace Wl = Wayland;

// While PAM decides, the loop looks at the dialogue this often even with no
// frame to draw (a blanked output asks for none).
constexpr int kCheckingWaitMs = 50;

class TWaylandLock;

// The lock's view on one output's lock surface: its own GL context and
// scene, and the prompt drawn over each of its frames.
class TLockScreen final : public Wl::TOutputView, public CgWindow::TOverlay {
 public:
  TLockScreen(TWaylandLock& lock, Wl::TOutput& output, wl_surface* surface)
      : lock_(lock), output(output), surface(surface) {}

  void Configured(int width, int height) override;
  void FrameDone() override { wanted = true; }
  void DrawOver(int drawWidth, int drawHeight) override { prompt.Draw(drawWidth, drawHeight); }

  TWaylandLock& lock_;
  Wl::TOutput& output;
  wl_surface* const surface;
  CgWindow::TGlContext gl;
  int width = 0, height = 0;  // its buffers' pixels
  bool wanted = false;
  bool gone = false;  // its surface went: let go of after the round
  int64_t lastFrameUs = 0;
  Drelmu::TSceneHost host;
  Lock::TPromptOverlay prompt;
  uint64_t promptRevision = 0;
  bool promptMade = false;
};

class TWaylandLock final : public Wl::TSurfaceEvents {
 public:
  TWaylandLock(std::vector<Drelmu::TShape> library, uint32_t delay, uint32_t idle, bool showFps)
      : library_(std::move(library)), idle_(idle), showFps_(showFps), screens_(egl_, delay) {}

  int Run() {
    if (std::string error = Wl::Connect(*this, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
    if (!Wl::HasSessionLock())
      Hack::Fail("The Wayland compositor has no session lock (ext-session-lock-v1): drelm --lock cannot lock it");
    user_ = Lock::CurrentUserName();
    if (user_.empty()) Hack::Fail("The user drelm runs as has no name to authenticate");
    if (std::string error = egl_.Open(Wl::Display()); !error.empty()) Hack::Fail(error);
    if (idle_) {
      if (std::string error = Wl::WatchIdle(idle_, Hack::WakeFd()); !error.empty()) Hack::Fail(error);
      // logind's Lock (loginctl lock-session) locks too, where there is one.
      Wl::WatchSessionLock();
    } else {
      BeginLock();
    }
    while (!screens_.HasFailed() && Hack::CaughtSignal() == 0) {
      if (finished_) {
        Hack::Fail(locked_ ? "The Wayland compositor ended the lock"
                           : "The Wayland compositor refused to lock the session (is it locked already?)");
      }
      TakeConversation();
      if (prompt_.Unlocked()) {
        EndLock();
        if (!idle_) break;
      }
      int timeoutMs = screens_.DrawWhatIsDue(
          [this](TLockScreen& screen) -> CgWindow::TOverlay* {
            screen.host.Frame();
            UpdatePrompt(screen);
            return &screen;  // the prompt over the scene's frame
          },
          [] { return false; });  // the round never ends early: input only reaches the prompt
      if (locking_ && prompt_.View().Checking && (timeoutMs < 0 || timeoutMs > kCheckingWaitMs))
        timeoutMs = kCheckingWaitMs;
      if (std::string lost = Wl::Pump(timeoutMs, Hack::WakeFd()); !lost.empty()) Hack::Fail(lost);
    }
    if (screens_.HasFailed()) Hack::Fail("Can not draw on a Wayland lock surface with EGL: " + screens_.Failure());
    if (int signal = Hack::CaughtSignal()) {
      // Not unlocked: the compositor keeps the session locked.
      if (dialogue_) dialogue_->Cancel();
      Hack::EndBySignal(signal);
    }
    screens_.LetGoOfTheGone();
    egl_.Close();
    Wl::Disconnect();
    return 0;
  }

  Wl::TOutputView& SurfaceMade(Wl::TOutput& output, wl_surface* surface) override {
    return screens_.Add(std::make_unique<TLockScreen>(*this, output, surface));
  }

  void Configured(TLockScreen& screen, int width, int height) {
    if (!screen.gl.IsOpen()) {
      if (!screens_.OpenContext(screen, width, height)) return;
      // The prompt is drawn over the frame, never into the scene's picture.
      screen.gl.OwnPicture();
      screen.host.SetShowFigure(showFps_);
      screen.host.Start(library_, width, height);
    } else if (width != screen.width || height != screen.height) {
      screens_.MakeCurrent(screen);
      screen.gl.Resize(width, height);
      screen.host.ResizeAndClear(width, height);
      screen.promptMade = false;  // the prompt's size follows the output's
    }
    screen.width = width;
    screen.height = height;
    screen.wanted = true;
  }

  // The prompt's texture and the EGL surface go now, before the surface
  // under them; the screen itself after the round that may be drawing.
  void SurfaceGone(Wl::TOutputView& view) override {
    auto& screen = static_cast<TLockScreen&>(view);
    if (screen.gl.IsOpen() && screen.gl.MakeCurrent()) screen.prompt.Release();
    screens_.Gone(screen);
  }

  // The lock never ends on input: only PAM's verdict does.
  void Input(Wl::TSurfaceInput, Wl::TOutputView*, double, double) override {}

  void Keymap(const char* text, size_t size) override { keyboard_.SetKeymap(std::string_view(text, size)); }
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) override {
    keyboard_.SetModifiers(depressed, latched, locked, group);
  }
  void Key(uint32_t key, bool pressed) override {
    if (!pressed || !locking_ || !dialogue_) return;
    Lock::TKeyPress press = keyboard_.Press(key);
    switch (press.Kind) {
      case Lock::TKeyKind::Text:
        prompt_.Type(press.View());
        break;
      case Lock::TKeyKind::Backspace:
        prompt_.Backspace();
        break;
      case Lock::TKeyKind::Escape:
        prompt_.Escape();
        break;
      case Lock::TKeyKind::Enter: {
        Lock::TSecret answer;
        switch (prompt_.Enter(answer)) {
          case Lock::TPasswordPrompt::TEnter::Answer:
            dialogue_->Answer(answer);
            break;
          case Lock::TPasswordPrompt::TEnter::Retry:
            dialogue_->Retry();
            break;
          case Lock::TPasswordPrompt::TEnter::Nothing:
            break;
        }
        break;
      }
      case Lock::TKeyKind::Nothing:
        break;
    }
    Lock::WipeMemory(press.Text, sizeof press.Text);
  }

  void Locked() override { locked_ = true; }
  void LockFinished() override { finished_ = true; }
  void Idled() override {
    if (!locking_) BeginLock();
  }
  void SessionLockAsked() override {
    if (!locking_) BeginLock();
  }

 private:
  void BeginLock() {
    prompt_ = Lock::TPasswordPrompt{};
    dialogue_ = std::make_unique<Lock::TAuthDialogue>();
    authenticator_ = std::make_unique<Lock::TAuthenticator>(*dialogue_, Lock::kPamService, user_);
    locking_ = true;
    locked_ = finished_ = false;
    Wl::LockOutputs();
    authenticator_->Start();
  }

  void EndLock() {
    Wl::UnlockSession();  // the lock surfaces go (SurfaceGone for each), then the lock
    authenticator_.reset();
    dialogue_.reset();
    locking_ = locked_ = false;
  }

  void TakeConversation() {
    if (!dialogue_) return;
    for (const Lock::TAuthEvent& event : dialogue_->Take()) prompt_.Apply(event);
  }

  // The prompt's picture anew only when what it shows changed.
  void UpdatePrompt(TLockScreen& screen) {
    const Lock::TPromptView& view = prompt_.View();
    if (screen.promptMade && screen.promptRevision == view.Revision) return;
    Lock::TPromptPicture picture;
    Lock::DrawPromptPicture(view, screen.width, screen.height, picture);
    screen.prompt.Upload(picture);
    screen.promptRevision = view.Revision;
    screen.promptMade = true;
  }

  std::vector<Drelmu::TShape> library_;
  uint32_t idle_;
  bool showFps_;
  std::string user_;
  CgWindow::TEglDisplay egl_;
  TOutputRounds<TLockScreen> screens_;
  Lock::TXkbKeyboard keyboard_;
  Lock::TPasswordPrompt prompt_;
  std::unique_ptr<Lock::TAuthDialogue> dialogue_;
  std::unique_ptr<Lock::TAuthenticator> authenticator_;
  bool locking_ = false;   // the lock is asked for (and not yet given back)
  bool locked_ = false;    // the compositor said the session is locked
  bool finished_ = false;  // the compositor refused or ended the lock
};

void TLockScreen::Configured(int width, int height) { lock_.Configured(*this, width, height); }

}  // namespace

int DrawLocked(const Hack::TOptions& options, std::vector<Drelmu::TShape> library) {
  // libwayland's protocol log would hold every key of the password: the
  // lock's connection keeps none, whatever WAYLAND_DEBUG says.
  unsetenv("WAYLAND_DEBUG");
  Hack::TidyUpOnSignals();
  TWaylandLock lock(std::move(library), options.Delay, options.Idle, options.ShowFps);
  return lock.Run();
}

}  // namespace Drelm
