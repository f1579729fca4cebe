// What the X11 tests ask the display that the command-line tools cannot:
//   x11_probe cursor-blank      exit 0 when the pointer's cursor shows nothing
//   x11_probe window W H        makes and maps a plain window, prints its id,
//                               and keeps it until killed
//   x11_probe close ID          asks the window to close (WM_DELETE_WINDOW)
//   x11_probe autorepeat on|off turns the keyboard's autorepeat on or off
//   x11_probe titles CLASS SECS prints "ready", then for SECS seconds every
//                               caption that a new window of the class shows,
//                               from its very first
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <sys/time.h>

#include <csignal>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int CursorBlank(Display* dpy) {
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  if (!image) return 2;
  bool blank = true;
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) & 0xFF) blank = false;
  XFree(image);
  return blank ? 0 : 1;
}

int MakeWindow(Display* dpy, int w, int h) {
  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attrs);
  XStoreName(dpy, win, "x11_probe");
  XMapWindow(dpy, win);
  XSync(dpy, False);
  std::printf("%lu\n", win);
  std::fflush(stdout);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
}

int Close(Display* dpy, Window win) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, win, False, NoEventMask, &ev);
  XSync(dpy, False);
  return 0;
}

bool HasClass(Display* dpy, Window w, const char* name) {
  XClassHint hint{};
  if (!XGetClassHint(dpy, w, &hint)) return false;
  bool match = hint.res_class && !std::strcmp(hint.res_class, name);
  XFree(hint.res_name);
  XFree(hint.res_class);
  return match;
}

double Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + tv.tv_usec / 1e6;
}

int Titles(Display* dpy, const char* className, double seconds) {
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string last;
  auto report = [&](Window w) {
    char* name = nullptr;
    if (!HasClass(dpy, w, className) || !XFetchName(dpy, w, &name) || !name) return;
    if (last != name) std::printf("%s\n", name);
    std::fflush(stdout);
    last = name;
    XFree(name);
  };
  double end = Now() + seconds;
  while (Now() < end) {
    if (!XPending(dpy)) {
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, 50);
      continue;
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify) {
      // Watched from now on; what it already holds is read at once.
      XSelectInput(dpy, ev.xcreatewindow.window, PropertyChangeMask);
      XSync(dpy, False);
      report(ev.xcreatewindow.window);
    } else if (ev.type == PropertyNotify) {
      report(ev.xproperty.window);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy || argc < 2) return 2;
  if (!std::strcmp(argv[1], "cursor-blank")) return CursorBlank(dpy);
  if (!std::strcmp(argv[1], "window") && argc == 4) return MakeWindow(dpy, std::atoi(argv[2]), std::atoi(argv[3]));
  if (!std::strcmp(argv[1], "titles") && argc == 4) return Titles(dpy, argv[2], std::atof(argv[3]));
  if (!std::strcmp(argv[1], "autorepeat") && argc == 3) {
    XKeyboardControl control{};
    control.auto_repeat_mode = std::strcmp(argv[2], "on") ? AutoRepeatModeOff : AutoRepeatModeOn;
    XChangeKeyboardControl(dpy, KBAutoRepeatMode, &control);
    XSync(dpy, False);
    return 0;
  }
  if (!std::strcmp(argv[1], "close") && argc == 3) return Close(dpy, std::strtoul(argv[2], nullptr, 0));
  return 2;
}
