// The in-memory backend behind the framework's platform seam: a window handle
// is its index plus one, messages go through a plain queue, and waiting on an
// empty queue posts the quit message (unless a test turns that off), so a
// message loop under test always ends. Every visible step lands in Log.
#include "tests/support/null_platform.h"

#include "forms/platform.h"
#include "glwindow/cgwindow.h"
#include "glwindow/pixel_format.h"
#include "tests/support/present_gl_fake.h"

namespace NullPlatform {

std::vector<Window> Windows;
std::vector<Box> Boxes;
std::deque<Forms::TMsg> Queue;
std::vector<std::string> Log;
bool CursorHidden = false;
Forms::TPoint CursorPos{};
size_t PageFlips = 0;
CgWindow::TSwapPromise GlPromise = CgWindow::TSwapPromise::Undefined;
int GlBufferAge = 0;
int64_t PaceMicroseconds = 0;
std::vector<Forms::TMonitor> MonitorList{{{0, 0, 1024, 768}, true}};
std::function<void(Box&)> OnBox;
bool QuitWhenIdle = true;

void Reset() {
  Windows.clear();
  Boxes.clear();
  Queue.clear();
  Log.clear();
  CursorHidden = false;
  CursorPos = {};
  PageFlips = 0;
  GlPromise = CgWindow::TSwapPromise::Undefined;
  GlBufferAge = 0;
  PresentGlFake::Reset();
  PaceMicroseconds = 0;
  MonitorList = {{{0, 0, 1024, 768}, true}};
  OnBox = nullptr;
  QuitWhenIdle = true;
}

Window& WindowOf(Forms::TForm& form) { return Windows.at(form.Handle() - 1); }

void Post(Forms::TWindow window, uint32_t message, intptr_t lParam) {
  Forms::TMsg msg;
  msg.hwnd = window;
  msg.message = message;
  msg.lParam = lParam;
  Queue.push_back(msg);
}

}  // namespace NullPlatform

using namespace NullPlatform;

namespace Forms::Platform {

void Initialize() {}
bool TryInitialize() { return true; }

TWindow CreateFormWindow(TForm& form) {
  Windows.push_back(Window{&form, form.ClassName(), form.Caption(), form.BorderStyle, form.WindowState,
                           form.FormStyle});
  Windows.back().Bounds = form.MonitorBounds;
  Log.push_back(std::string("create ") + form.ClassName());
  return Windows.size();
}

void DestroyFormWindow(TForm& form) {
  WindowOf(form).Destroyed = true;
  Log.push_back(std::string("destroy ") + form.ClassName());
}

void ShowFormWindow(TForm& form, bool visible) {
  WindowOf(form).Visible = visible;
  Log.push_back(std::string(visible ? "show " : "hide ") + form.ClassName());
}

void SetFormCaption(TForm& form, const std::string& caption) { WindowOf(form).Caption = caption; }

void GetClientSize(TForm& form, int& width, int& height) {
  Window& w = WindowOf(form);
  width = w.ClientWidth;
  height = w.ClientHeight;
}

bool PollMessage(TMsg& msg) {
  if (Queue.empty()) return false;
  msg = Queue.front();
  Queue.pop_front();
  return true;
}

void WaitMessage() {
  Log.push_back("wait");
  if (Queue.empty() && QuitWhenIdle) Post(0, WM_QUIT);
}

void DeliverMessage(const TMsg& msg) {
  if (msg.hwnd == 0 || msg.hwnd > Windows.size()) return;
  Window& w = Windows[msg.hwnd - 1];
  switch (msg.message) {
    case kSize:
      w.ClientWidth = Forms::LowWord(static_cast<uintptr_t>(msg.lParam));
      w.ClientHeight = Forms::HighWord(static_cast<uintptr_t>(msg.lParam));
      w.Form->WindowResized();
      break;
    case kClick:
      w.Form->WindowClicked();
      break;
    case kClose:
      w.Form->WindowCloseRequested();
      break;
  }
}

void PostQuitMessage() { Post(0, WM_QUIT); }

// The pace's clock stands still but for the waits, which pass at once: a
// frame that waits is drawn in the same turn, and the tests' frames follow
// their own clock (the scene's tick) alone.
int64_t PaceClock() { return PaceMicroseconds; }

void WaitMessageFor(int64_t microseconds) { PaceMicroseconds += microseconds; }

double RefreshRate(TForm&) { return 60; }

std::vector<TMonitor> Monitors() { return NullPlatform::MonitorList; }

void SetCursorHidden(bool hidden) {
  CursorHidden = hidden;
  Log.push_back(hidden ? "cursor hidden" : "cursor shown");
}

TPoint GetCursorPos() { return CursorPos; }

bool TakeSingleCopyGuard() { return true; }

void SetMaxClientSize(TForm&, int, int) {}

bool FindWindowByClass(const char* className) {
  for (const Window& w : Windows)
    if (!w.Destroyed && w.ClassName == className) return true;
  return false;
}

struct TBox {
  size_t Index;
};

TBox* CreateBox(const std::string& title, const std::string& text, TBoxIcon icon) {
  Boxes.push_back(Box{title, text, icon});
  Log.push_back("box " + text);
  if (OnBox) OnBox(Boxes.back());
  return new TBox{Boxes.size() - 1};
}

bool BoxClosed(TBox* box) { return Boxes[box->Index].Closed; }

void DestroyBox(TBox* box) { delete box; }

}  // namespace Forms::Platform

namespace CgWindow {

void SetupPixelFormat(THandle, THandle&) {
  TPixelFormatRequest request = TakePixelFormatRequest();
  Log.push_back("pixel format " + std::to_string(request.Flags));
}

namespace {

// The context of a window in memory: its events go to the log, its GL is
// the seam's fake (present_gl_fake.h).
class TNullFiller final : public TContextFiller {
 public:
  bool MakeCurrent() override {
    Log.push_back("make current");
    return true;
  }
  bool Swap() override {
    ++PageFlips;
    return true;
  }
  // The context, then the DC the filler owns with it.
  void Release() override {
    Log.push_back("free context");
    Log.push_back("release dc");
  }
  void* ProcAddress(const char* name) override { return PresentGlFake::Lookup(name); }
  TSwapPromise Promise() override { return GlPromise; }
  int BufferAge() override { return GlBufferAge; }
};

}  // namespace

std::unique_ptr<TContextFiller> TCGForm::CreateContext() {
  THandle palette = 0;
  SetupPixelFormat(Handle(), palette);
  return std::make_unique<TNullFiller>();
}

}  // namespace CgWindow
