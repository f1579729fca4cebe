// The message queue on X11: X events become message records with the Win32
// numbers, so the saver's input filter is the same code on every platform.
// Events that carry no message of their own (mapping, selections) are dealt
// with as they are taken.
#include "forms/x11_display.h"
#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "forms/platform.h"
#include "forms/x11_keys.h"
#include "rtl/clock.h"

namespace Forms::X11 {

namespace {

// Message numbers the X11 windows use among themselves, as Windows numbers them.
constexpr int kWheelDelta = 120;

bool g_quit_posted = false;
unsigned g_key_state = 0;  // the modifiers of the last key event taken

void TryGrab(TNativeWindow& window) {
  // A window manager may hold the keyboard for a moment after mapping; the
  // grab is asked again on the next events until it holds.
  Display* dpy = Dpy();
  for (int attempt = 0; attempt < 50; ++attempt) {
    int k = XGrabKeyboard(dpy, window.Xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    int p = XGrabPointer(dpy, window.Xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, CurrentCursor(), CurrentTime);
    if (k == GrabSuccess && p == GrabSuccess) return;
    usleep(20000);
  }
}

intptr_t ClientPoint(int x, int y) { return MakePointParam(x, y); }

uint32_t Time32(Time t) { return static_cast<uint32_t>(t); }

// The message an event becomes, if any.
bool Translate(XEvent& ev, TMsg& msg) {
  msg = TMsg{};
  msg.hwnd = ev.xany.window;
  switch (ev.type) {
    case MotionNotify:
      // Screen coordinates: the saver compares them with the cursor's screen
      // position at its start, over whichever of its windows the pointer is.
      msg.message = WM_MOUSEMOVE;
      msg.lParam = MakePointParam(ev.xmotion.x_root, ev.xmotion.y_root);
      msg.time = Time32(ev.xmotion.time);
      msg.pt = {ev.xmotion.x_root, ev.xmotion.y_root};
      return true;
    case ButtonPress:
    case ButtonRelease: {
      bool press = ev.type == ButtonPress;
      msg.time = Time32(ev.xbutton.time);
      msg.pt = {ev.xbutton.x_root, ev.xbutton.y_root};
      msg.lParam = ClientPoint(ev.xbutton.x, ev.xbutton.y);
      switch (ev.xbutton.button) {
        case Button1: msg.message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP; return true;
        case Button2: msg.message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP; return true;
        case Button3: msg.message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP; return true;
        case Button4:
        case Button5:
          // One wheel notch is a press and a release of button 4 or 5; the
          // press is the notch, the release is nothing.
          if (!press) return false;
          msg.message = WM_MOUSEWHEEL;
          msg.wParam = static_cast<uintptr_t>(static_cast<uint16_t>(ev.xbutton.button == Button4 ? kWheelDelta : -kWheelDelta)) << 16;
          msg.lParam = MakePointParam(ev.xbutton.x_root, ev.xbutton.y_root);
          return true;
        default: return false;
      }
    }
    case KeyPress:
    case KeyRelease: {
      unsigned vk = VirtualKey(ev.xkey);
      g_key_state = ev.xkey.state;
      msg.message = KeyMessage(ev.xkey, vk);
      msg.wParam = vk;
      // The scan code in bits 16 to 23; a release also has bits 30 and 31.
      msg.lParam = static_cast<intptr_t>(((ev.xkey.keycode - 8u) & 0xFFu) << 16 | 1u);
      if (ev.type == KeyRelease) msg.lParam |= static_cast<intptr_t>(0xC0000000u);
      msg.time = Time32(ev.xkey.time);
      msg.pt = {ev.xkey.x_root, ev.xkey.y_root};
      return true;
    }
    case Expose:
      if (ev.xexpose.count != 0) return false;  // one paint for the whole run of exposures
      msg.message = WM_PAINT;
      return true;
    case ConfigureNotify: {
      TNativeWindow* window = Find(ev.xconfigure.window);
      if (!window) return false;
      int width = ev.xconfigure.width, height = ev.xconfigure.height;
      if (window->MaxWidth > 0 && (width > window->MaxWidth || height > window->MaxHeight)) {
        // Resized past its limit by someone who ignores the size hints (any
        // client may, where no window manager stands between): the window
        // goes back within it, and its drawing child never left it.
        width = std::min(width, window->MaxWidth);
        height = std::min(height, window->MaxHeight);
        XResizeWindow(Dpy(), window->Xid, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(Dpy(), False);
      }
      if (window->Width == width && window->Height == height) return false;
      window->Width = width;
      window->Height = height;
      window->FitDrawing();
      msg.message = WM_SIZE;
      msg.lParam = MakePointParam(window->Width, window->Height);
      return true;
    }
    case ClientMessage:
      if (ev.xclient.message_type == Atoms().WM_PROTOCOLS &&
          static_cast<Atom>(ev.xclient.data.l[0]) == Atoms().WM_DELETE_WINDOW) {
        msg.message = WM_CLOSE;
        return true;
      }
      return false;
    case MapNotify:
      if (TNativeWindow* window = Find(ev.xmap.window)) {
        if (window->GrabsInput())
          TryGrab(*window);
        else if (window->TakesFocus())
          XSetInputFocus(Dpy(), window->Xid, RevertToParent, CurrentTime);
      }
      return false;
    case SelectionRequest:
      Internal::AnswerSelectionRequest(ev.xselectionrequest);
      return false;
    case SelectionClear:
      if (ev.xselectionclear.selection == Atoms().CLIPBOARD) Internal::SelectionLost();
      return false;
    default:
      return false;
  }
}

bool TakeQuit(TMsg& msg) {
  if (!g_quit_posted) return false;
  g_quit_posted = false;
  msg = TMsg{};
  msg.message = WM_QUIT;
  return true;
}

bool IsInput(uint32_t message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

}  // namespace

}  // namespace Forms::X11

namespace Forms::Platform {

using namespace Forms::X11;

bool PollMessage(TMsg& msg) {
  if (TakeQuit(msg)) return true;
  Display* dpy = Dpy();
  // XPending reads what the socket already holds without asking the server
  // anything; when nothing waits, this is a flag test and one ioctl.
  while (XPending(dpy) > 0) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (Translate(ev, msg)) return true;
  }
  return false;
}

void WaitMessage() {
  Display* dpy = Dpy();
  for (;;) {
    if (g_quit_posted || XPending(dpy) > 0) return;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, -1);
  }
}

int64_t PaceClock() { return Rtl::MonotonicUs(); }

void WaitMessageFor(int64_t microseconds) {
  // The connection is flushed (the frame's swap with it) and read by
  // XPending; the wait itself sleeps in the kernel, to the microsecond.
  Display* dpy = Dpy();
  if (g_quit_posted || XPending(dpy) > 0 || microseconds <= 0) return;
  pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
  timespec span{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000 * 1000)};
  ppoll(&fd, 1, &span, nullptr);
}

void PostQuitMessage() { g_quit_posted = true; }

void DeliverMessage(const TMsg& msg) {
  TNativeWindow* window = Find(static_cast<Window>(msg.hwnd));
  if (!window) return;
  // A modal box takes the input of the application's other windows.
  if (IsInput(msg.message) && !window->IsModal() && AnyModalOpen()) return;
  switch (msg.message) {
    case WM_PAINT: window->Paint(); break;
    case WM_SIZE: window->Resized(); break;
    case WM_CLOSE: window->CloseRequested(); break;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window, as the system does where no window
      // manager takes the shortcut first.
      if (msg.wParam == kVkF4) {
        (window->Owner ? window->Owner : window)->CloseRequested();
        break;
      }
      [[fallthrough]];
    case WM_KEYDOWN:
      window->Key(msg, g_key_state);
      break;
    default:
      if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MOUSEWHEEL) window->Pointer(msg);
      break;
  }
}

}  // namespace Forms::Platform
