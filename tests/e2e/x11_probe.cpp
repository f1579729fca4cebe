// The X side's view for the end-to-end tests of both platforms: what the
// command-line tools (xdotool, xprop, xwininfo) cannot tell or do.
//   drelm_x11_probe cursor        "visible X Y" or "hidden X Y": whether the
//                                 pointer shows a cursor (XFixes hands out the
//                                 image the server draws; one without an opaque
//                                 pixel is invisible) and where it stands
//   drelm_x11_probe names SECS    prints "watching", then for SECS seconds every
//                                 name a top-level window made from now on
//                                 takes, as "WINDOW NAME" lines in order:
//                                 event-driven, so a caption that holds only
//                                 for a moment is not missed; each window's
//                                 names follow a "new WINDOW" line, as a
//                                 client that comes after one that left may
//                                 be given the same window numbers
//   drelm_x11_probe window W H [unmapped]
//                                 makes and maps a plain window, prints its id,
//                                 and keeps it until killed (a host's window);
//                                 left unmapped it is a marker in the stream of
//                                 the root's events that no window manager
//                                 frames
//   drelm_x11_probe close ID      asks the window to close (WM_DELETE_WINDOW),
//                                 as a window manager's close button does
//   drelm_x11_probe destroy ID [timed]
//                                 destroys the window, whoever made it, as a
//                                 host takes its window away; timed, prints
//                                 the moment the server had destroyed it (Unix
//                                 time in seconds, to the microsecond), the
//                                 start of a measured end
//   drelm_x11_probe autorepeat on|off   the keyboard's autorepeat
//   drelm_x11_probe grab X Y W H FILE
//                                 that part of the screen as a binary PPM: a
//                                 part of a screen too large for ImageMagick
//                                 to take as a whole (it refuses over 16000
//                                 pixels a side)
//   drelm_x11_probe grabbed       "pointer grabbed|free keyboard grabbed|free":
//                                 whether another client holds the grab (a
//                                 grab of our own would fail then; one that
//                                 succeeds is let go at once)
// Exit code 0 on success, 2 on a bad command line or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int PrintCursor(Display* dpy) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(dpy, &event, &error)) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  if (!image) return 2;
  bool opaque = false;
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) & 0xFF) opaque = true;
  std::printf("%s %d %d\n", opaque ? "visible" : "hidden", image->x, image->y);
  XFree(image);
  return 0;
}

// Windows come and go while they are watched: a request on one that is
// already gone is no error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void PrintName(Display* dpy, Window window, Atom net_wm_name, Atom utf8) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && count) {
    std::printf("%lu %s\n", window, reinterpret_cast<char*>(data));
  } else {
    char* name = nullptr;
    if (XFetchName(dpy, window, &name) && name) {
      if (*name) std::printf("%lu %s\n", window, name);
      XFree(name);
    }
  }
  if (data) XFree(data);
  std::fflush(stdout);
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int WatchNames(Display* dpy, double seconds) {
  Atom net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  std::printf("watching\n");
  std::fflush(stdout);
  const double end = Now() + seconds;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == CreateNotify) {
        // Watched from now on; what it already holds is read at once.
        XSelectInput(dpy, ev.xcreatewindow.window, PropertyChangeMask);
        std::printf("new %lu\n", ev.xcreatewindow.window);
        PrintName(dpy, ev.xcreatewindow.window, net_wm_name, utf8);
      } else if (ev.type == PropertyNotify && (ev.xproperty.atom == XA_WM_NAME || ev.xproperty.atom == net_wm_name) &&
                 ev.xproperty.state == PropertyNewValue) {
        PrintName(dpy, ev.xproperty.window, net_wm_name, utf8);
      }
    }
    const double left = end - Now();
    if (left <= 0) return 0;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, left < 0.05 ? 1 : 50);
  }
}

int MakeWindow(Display* dpy, int w, int h, bool mapped) {
  if (w <= 0 || h <= 0) return 2;
  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attrs);
  XStoreName(dpy, win, "drelm_x11_probe");
  if (mapped) XMapWindow(dpy, win);
  XSync(dpy, False);
  std::printf("%lu\n", win);
  std::fflush(stdout);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
}

int AskToClose(Display* dpy, Window win) {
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

int SetAutorepeat(Display* dpy, const char* mode) {
  XKeyboardControl control{};
  if (!std::strcmp(mode, "on"))
    control.auto_repeat_mode = AutoRepeatModeOn;
  else if (!std::strcmp(mode, "off"))
    control.auto_repeat_mode = AutoRepeatModeOff;
  else
    return 2;
  XChangeKeyboardControl(dpy, KBAutoRepeatMode, &control);
  XSync(dpy, False);
  return 0;
}

int GrabPart(Display* dpy, int x, int y, int w, int h, const char* file) {
  if (w <= 0 || h <= 0) return 2;
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
  if (!image) return 1;
  std::FILE* out = std::fopen(file, "wb");
  if (!out) {
    XDestroyImage(image);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", w, h);
  // The masks say where each channel sits; the screens here are 24 bits deep.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return static_cast<unsigned char>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
  };
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      unsigned long pixel = XGetPixel(image, col, row);
      unsigned char rgb[3] = {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                              channel(pixel, image->blue_mask)};
      std::fwrite(rgb, 1, 3, out);
    }
  XDestroyImage(image);
  return std::fclose(out) == 0 ? 0 : 1;
}

// A grab that succeeds is dropped in the same breath; the client that is
// about to grab may fail once and then asks again, as it does when a window
// manager holds the keyboard for a moment.
int PrintGrabs(Display* dpy) {
  Window root = DefaultRootWindow(dpy);
  int pointer = XGrabPointer(dpy, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(dpy, CurrentTime);
  int keyboard = XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(dpy, CurrentTime);
  XSync(dpy, False);
  std::printf("pointer %s keyboard %s\n", pointer == AlreadyGrabbed ? "grabbed" : "free",
              keyboard == AlreadyGrabbed ? "grabbed" : "free");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 2;
  const char* command = argv[1];
  int result = 2;
  if (!std::strcmp(command, "cursor") && argc == 2) result = PrintCursor(dpy);
  if (!std::strcmp(command, "names") && argc == 3) result = WatchNames(dpy, std::atof(argv[2]));
  if (!std::strcmp(command, "window") && (argc == 4 || (argc == 5 && !std::strcmp(argv[4], "unmapped"))))
    result = MakeWindow(dpy, std::atoi(argv[2]), std::atoi(argv[3]), argc == 4);
  if (!std::strcmp(command, "close") && argc == 3) result = AskToClose(dpy, std::strtoul(argv[2], nullptr, 0));
  if (!std::strcmp(command, "destroy") && (argc == 3 || (argc == 4 && !std::strcmp(argv[3], "timed")))) {
    // Any client may destroy any window; synced, so it has gone on return.
    XDestroyWindow(dpy, std::strtoul(argv[2], nullptr, 0));
    XSync(dpy, False);
    if (argc == 4) {
      // Taken here rather than by the caller after this process has ended,
      // which on a busy machine comes tens of milliseconds later.
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::printf("%lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    }
    result = 0;
  }
  if (!std::strcmp(command, "autorepeat") && argc == 3) result = SetAutorepeat(dpy, argv[2]);
  if (!std::strcmp(command, "grab") && argc == 7)
    result = GrabPart(dpy, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
  if (!std::strcmp(command, "grabbed") && argc == 2) result = PrintGrabs(dpy);
  XCloseDisplay(dpy);
  return result;
}
