// A window system that exists only in memory: the framework's backend and
// the GL form base for tests of the shared framework and the saver form.
// Windows, boxes and the queue are plain data the tests inspect and drive.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "glwindow/present_choice.h"

namespace NullPlatform {

// Message numbers the null window system dispatches to a form's window.
constexpr uint32_t kSize = WM_SIZE;     // lParam: client width | height << 16
constexpr uint32_t kClick = WM_LBUTTONUP;
constexpr uint32_t kClose = WM_CLOSE;

struct Window {
  Forms::TForm* Form;
  std::string ClassName;
  std::string Caption;
  Forms::TBorderStyle Border;
  Forms::TWindowState State;
  Forms::TFormStyle Style;
  bool Visible = false;
  bool Destroyed = false;
  int ClientWidth = 496, ClientHeight = 345;
  Forms::TRect Bounds = {};  // the monitor it was made to cover, if any
};

struct Box {
  std::string Title, Text;
  Forms::TBoxIcon Icon;
  bool Closed = false;
};

extern std::vector<Window> Windows;  // handle = index + 1
extern std::vector<Box> Boxes;       // every box shown
extern std::deque<Forms::TMsg> Queue;
extern std::vector<std::string> Log;  // window, box and GL-context events in order
extern bool CursorHidden;
extern Forms::TPoint CursorPos;
extern size_t PageFlips;  // swaps
// What the windows' contexts promise of a swap, and the age each swap
// leaves (Reset: no promise, age 0); their GL is present_gl_fake.h's.
extern CgWindow::TSwapPromise GlPromise;
extern int GlBufferAge;
// The frames' pace clock, moved on by the waits only.
extern int64_t PaceMicroseconds;
// The monitors the window system lists (Reset: one, 1024 x 768, primary).
extern std::vector<Forms::TMonitor> MonitorList;
// Called when a box opens (for example to close it at once).
extern std::function<void(Box&)> OnBox;
// When the queue is empty and the loop waits: post the quit message instead
// of blocking.
extern bool QuitWhenIdle;

void Reset();
Window& WindowOf(Forms::TForm& form);
void Post(Forms::TWindow window, uint32_t message, intptr_t lParam = 0);

}  // namespace NullPlatform
