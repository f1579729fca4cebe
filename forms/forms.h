// Our small form framework: the application object with its message loop,
// forms built from definitions, the screen's cursor, the error box. Shared
// code only; the window system lives behind forms/platform.h, implemented by
// win32_*.cpp or x11_*.cpp (or the tests' in-memory backend). The Wayland
// saver draws on a compositor's surfaces without forms: its backend is
// wayland/.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_definition.h"
#include "forms/frame_pacer.h"
#include "forms/messages.h"
#include "forms/monitors.h"

namespace Forms {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;

class TForm;

// A control of a form, placed in its client area.
class TControl : public TObject {
 public:
  TControl(TForm& parent, const char* name) : Parent(parent), Name(name) {}
  TForm& Parent;
  const char* Name;
  // The backend's native part, made with the form's window.
  uintptr_t Native = 0;
};

class TImage : public TControl {
 public:
  TImage(TForm& parent, const TImageDefinition& def) : TControl(parent, def.Name), Definition(def) {}
  const TImageDefinition& Definition;
};

class TMemo : public TControl {
 public:
  TMemo(TForm& parent, const TMemoDefinition& def);
  const TMemoDefinition& Definition;
  std::vector<std::string> Lines;
};

class TForm : public TObject {
 public:
  TForm(TObject* owner, const TFormDefinition& definition);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  const TFormDefinition& Definition() const { return definition_; }
  const char* ClassName() const { return definition_.ClassName; }

  // The native window, created when first asked for, with the border style,
  // window state and form style set before.
  TWindow Handle();
  bool HandleAllocated() const { return handle_ != 0; }

  // The visual the backend makes this form's window with, asked while it
  // makes the window (on X11 a Visual* and its depth; 0 for the screen's
  // default). A window's visual is fixed at birth, so a GL form chooses one
  // before its window exists.
  struct TNativeVisual {
    uintptr_t Id = 0;
    int Depth = 0;
  };
  virtual TNativeVisual WindowVisual() const { return {}; }

  // The monitor a full-screen form covers (screen pixels), set before its
  // window is made; without an area, the primary monitor.
  TRect MonitorBounds;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  TWindowState WindowState = TWindowState::wsNormal;
  TFormStyle FormStyle = TFormStyle::fsNormal;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Closing the main form ends the application; any other form hides.
  void Close();

  int ClientWidth();
  int ClientHeight();
  // The largest client area the window may take (an OpenGL form's drawing
  // limit): the window system's size limits keep the user's resizing and
  // maximising within it, and a larger window shrinks to it. A window made
  // elsewhere is left as it is.
  void SetMaxClientSize(int width, int height);

  TNotifyEvent OnCreate, OnResize, OnDestroy, OnClick;

  std::vector<std::unique_ptr<TControl>>& Controls() { return controls_; }
  TControl* FindComponent(std::string_view name);

  // Upward calls from the backend; each runs its handler under the error box.
  void WindowResized();
  void WindowClicked();
  void WindowCloseRequested();
  void WindowDestroyed() { handle_ = 0; }

  // Run by the framework after the whole constructor chain (binds the
  // definition's events, runs OnCreate, shows a visible form) and before the
  // destructor chain (hides the form, runs OnDestroy).
  void AfterConstruction();
  void BeforeDestruction();

 protected:
  // The published methods a definition may name.
  virtual TNotifyEvent FindPublishedMethod(std::string_view name);

 private:
  const TFormDefinition& definition_;
  TWindow handle_ = 0;
  bool visible_ = false;
  std::string caption_;
  std::vector<std::unique_ptr<TControl>> controls_;
};

enum class TCursor { crDefault, crNone };

class TScreen : public TObject {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

 private:
  TCursor cursor_ = TCursor::crDefault;
};

// The framework's message for memory that ran out.
constexpr const char* kOutOfMemoryText = "Out of memory";

class TApplication : public TObject {
 public:
  void Initialize();
  std::string Title;

  // Builds a form of class F owned by the application; the first becomes the
  // main form, and its window is created then.
  template <class F>
  void CreateForm(F*& reference) {
    auto* form = new F(this);
    reference = form;
    AddForm(form);
    form->AfterConstruction();
    if (!MainForm) {
      MainForm = form;
      form->Handle();
    }
  }

  // Shows the main form and runs the loop until terminated.
  void Run();
  // Posts the quit message; the loop ends when it takes it.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // One turn of the loop: takes and dispatches one message, or when none
  // waits calls OnIdle and, if it is done, waits for the next message.
  void HandleMessage();
  // Takes one message if any waits; false when the queue was empty.
  bool ProcessMessage();
  // For an animation drawn from OnIdle: true when its next frame is due (and
  // counts the frame as drawn); otherwise waits until it is or until a
  // message arrives, so input is taken at once, and says whether it is now.
  bool AwaitFrame(TFramePacer& pacer);

  TMessageEvent OnMessage;
  TIdleEvent OnIdle;
  TForm* MainForm = nullptr;

  // The error box for an exception caught around a handler: the message with
  // a full stop, captioned with the title, error icon, OK. Running out of
  // memory shows kOutOfMemoryText.
  void ShowException(const std::exception& e);
  // Runs f; shows the error box for whatever it throws, then goes on.
  void Protect(const std::function<void()>& f);

  const std::vector<TForm*>& Forms() const { return forms_; }
  TForm* FindForm(TWindow window) const;
  // Destroys every form, most recent first (at the end of the run).
  void DestroyForms();

 private:
  void AddForm(TForm* form) { forms_.push_back(form); }
  std::vector<TForm*> forms_;
  bool terminated_ = false;
  bool initialized_ = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// True when a top-level window of the class exists on this desktop or
// display, shown or hidden; false when there is no display to look at.
bool FindWindowByClass(const char* className);

// The start-up's guard against a second copy: true for the one process that
// holds it (until it ends), false for every other. The look for windows
// alone lets copies started together all pass: none has made its window yet.
bool TakeSingleCopyGuard();

// The cursor's position in screen coordinates.
TPoint GetCursorPos();
// The frames' clock (microseconds) and the refresh rate under a form's window
// (0 when not known), for TFramePacer.
int64_t PaceClock();
double RefreshRate(TForm& form);
// One rectangle for each full-screen saver window (see SaverRects), the
// primary monitor's first.
std::vector<TRect> SaverMonitorRects();

// Runs the application's loop until the box closes or the application is
// terminated: the scene goes on moving behind it.
enum class TBoxIcon { biNone, biError };
void ShowModalBox(const std::string& text, TBoxIcon icon);

}  // namespace Forms
