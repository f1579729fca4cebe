// What the X11 files of the framework, the GLX context code and the
// XScreenSaver mode share: the connection, the atoms, and the registry of our
// own windows with what each does with its messages. X11 code only.
#pragma once
#include "forms/forms.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "forms/x11_native.h"

namespace Forms::X11 {

struct TAtoms {
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE;
  Atom _NET_WM_STATE, _NET_WM_STATE_FULLSCREEN, _NET_WM_STATE_ABOVE;
  Atom _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ;
  Atom _NET_WM_NAME, UTF8_STRING, _NET_WM_ICON, _NET_WM_PID, _MOTIF_WM_HINTS;
  Atom _NET_SUPPORTING_WM_CHECK, _NET_WM_WINDOW_TYPE, _NET_WM_WINDOW_TYPE_DIALOG;
  Atom CLIPBOARD, TARGETS, TEXT;
};

const TAtoms& Atoms();
int ScreenWidth();
int ScreenHeight();
// The density the desktop lays text and dialogs out at (Xft.dpi, else 96;
// x11_dpi.cpp), and the one a form's window is laid out at: that for a
// scaled form, the design's own for one in the screen's pixels.
int Dpi();
int FormDpi(const TForm& form);

// True while a window manager runs on the display (one that announces itself
// with _NET_SUPPORTING_WM_CHECK); asked afresh each time.
bool WindowManagerRuns();

// One X window of ours and what it does with the messages dispatched to it.
class TNativeWindow {
 public:
  explicit TNativeWindow(Window window) : Xid(window) {}
  virtual ~TNativeWindow() = default;
  TNativeWindow(const TNativeWindow&) = delete;
  TNativeWindow& operator=(const TNativeWindow&) = delete;

  Window Xid;
  int Width = 0, Height = 0;  // the client size, kept from ConfigureNotify
  int MaxWidth = 0, MaxHeight = 0;  // the largest it may take; 0: no limit
  // The child that GL draws in (DrawingWindow), kept at the client size.
  Window Drawing = None;
  void FitDrawing();
  TNativeWindow* Owner = nullptr;  // the top-level window of a control's window
  // A modal box is open: other windows take no input meanwhile.
  virtual bool IsModal() const { return false; }
  // The window covers the screen above all others and takes the keyboard
  // and the pointer while it is mapped.
  virtual bool GrabsInput() const { return false; }
  // A top-level window that takes the keyboard focus when it is mapped
  // (where no window manager hands the focus around, nobody else would).
  virtual bool TakesFocus() const { return false; }

  virtual void Paint() {}
  virtual void Resized() {}
  virtual void CloseRequested() {}
  // Keys (WM_KEYDOWN, WM_SYSKEYDOWN; state is the X modifier mask) and
  // pointer messages with client coordinates.
  virtual void Key(const TMsg&, unsigned /*state*/) {}
  virtual void Pointer(const TMsg&) {}
};

void Register(TNativeWindow* window);
void Unregister(TNativeWindow* window);
TNativeWindow* Find(Window window);
// The blank cursor while Screen->Cursor is crNone, else None.
Cursor CurrentCursor();
bool AnyModalOpen();

// Puts text on the clipboard (Ctrl+C in a box or the memo).
void CopyToClipboard(const std::string& text);

// Virtual-key codes of the Win32 numbering used in key messages.
constexpr unsigned kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
                   kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
                   kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
                   kVkDown = 0x28, kVkF4 = 0x73;

}  // namespace Forms::X11

namespace Forms::X11::Internal {
// Between x11_display.cpp and x11_queue.cpp.
void AnswerSelectionRequest(const XSelectionRequestEvent& request);
void SelectionLost();
}  // namespace Forms::X11::Internal
