// What a window-system backend supplies to the shared framework. One backend
// is linked per binary: win32_*.cpp (Win32, GDI) or x11_*.cpp (Xlib), or the
// tests' in-memory one. Nothing outside forms/ includes this but the tests
// (the in-memory backend, the X11 text tests); code that speaks Xlib itself
// uses forms/x11_native.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/monitors.h"

namespace Forms::Platform {

// Opens the connection to the window system (once; later calls do nothing).
// Without one to reach (no X display) the program ends with code 1 and says
// why.
void Initialize();
// Opens it if it can be reached; false, saying nothing, when it cannot.
bool TryInitialize();

// Creates the form's top-level window from its current properties: class
// name, caption, border style, window state, form style, position and size
// from the definition, colour, icon, and the native parts of its controls.
// The window is not shown.
TWindow CreateFormWindow(TForm& form);
void DestroyFormWindow(TForm& form);
void ShowFormWindow(TForm& form, bool visible);
void SetFormCaption(TForm& form, const std::string& caption);
void GetClientSize(TForm& form, int& width, int& height);
// Caps the client area of the form's window (see TForm::SetMaxClientSize).
void SetMaxClientSize(TForm& form, int width, int height);

// The queue. PollMessage takes one message if any waits and never blocks;
// WaitMessage blocks until one arrives; DeliverMessage hands a message to
// its window (which calls back TForm::Window* for resizes, clicks, closes).
bool PollMessage(TMsg& msg);
void WaitMessage();
void DeliverMessage(const TMsg& msg);
void PostQuitMessage();
// The frames' pace: a monotonic clock in microseconds (rtl/clock.h in the
// window systems' backends), and a wait that ends
// when a message arrives or when the time has passed, whichever comes first
// (the tests' backend stands in for both and keeps real time out of them).
int64_t PaceClock();
void WaitMessageFor(int64_t microseconds);
// Times a second the output under the form's window refreshes; 0 when the
// window system does not know.
double RefreshRate(TForm& form);
// The monitors of the screen or desktop, in the system's order; where the
// system lists none, the whole screen as the primary one.
std::vector<TMonitor> Monitors();

void SetCursorHidden(bool hidden);
TPoint GetCursorPos();
bool FindWindowByClass(const char* className);
// Claims the display's or desktop's one-copy token for the rest of the
// process, atomically: of copies asking at the same instant exactly one gets
// it. False when another process holds it.
bool TakeSingleCopyGuard();

// A modal box (centred on the screen, captioned with title, one OK button
// that Enter, Escape and Space also press). The caller runs the application's
// loop until BoxClosed.
struct TBox;
TBox* CreateBox(const std::string& title, const std::string& text, TBoxIcon icon);
bool BoxClosed(TBox* box);
void DestroyBox(TBox* box);

}  // namespace Forms::Platform
