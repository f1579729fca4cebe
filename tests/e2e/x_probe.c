/* What the X server shows, for the end-to-end tests:
     x_probe cursor         "visible X Y" or "hidden X Y": whether the pointer
                            shows a cursor (XFixes hands out the image the
                            server draws; no opaque pixel is an invisible
                            cursor) and where it stands.
     x_probe names SECONDS  every name that top-level windows created from now
                            on take, as "WINDOW NAME" lines, in order, for
                            SECONDS: event-driven, so a caption that holds only
                            for a moment is not missed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

static int cursor(Display* display) {
  int event, error;
  if (!XFixesQueryExtension(display, &event, &error)) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 2;
  int opaque = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    if (image->pixels[i] >> 24) opaque = 1;
  printf("%s %d %d\n", opaque ? "visible" : "hidden", image->x, image->y);
  XFree(image);
  return 0;
}

/* Windows come and go while they are watched: a request on one that is
   already gone is no error here. */
static int ignore_errors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static void print_name(Display* display, Window window, Atom net_wm_name, Atom utf8) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success && data && count) {
    printf("%lu %s\n", (unsigned long)window, (char*)data);
  } else {
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
      if (*name) printf("%lu %s\n", (unsigned long)window, name);
      XFree(name);
    }
  }
  if (data) XFree(data);
  fflush(stdout);
}

static int names(Display* display, double seconds) {
  Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
  XSetErrorHandler(ignore_errors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  printf("watching\n");
  fflush(stdout);
  struct timespec start, now;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == CreateNotify) {
        XSelectInput(display, e.xcreatewindow.window, PropertyChangeMask);
        print_name(display, e.xcreatewindow.window, net_wm_name, utf8);
      } else if (e.type == PropertyNotify && (e.xproperty.atom == XA_WM_NAME || e.xproperty.atom == net_wm_name) &&
                 e.xproperty.state == PropertyNewValue) {
        print_name(display, e.xproperty.window, net_wm_name, utf8);
      }
    }
    clock_gettime(CLOCK_MONOTONIC, &now);
    double left = seconds - (now.tv_sec - start.tv_sec) - (now.tv_nsec - start.tv_nsec) / 1e9;
    if (left <= 0) return 0;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(display), &fds);
    struct timeval wait = {(long)left, (long)((left - (long)left) * 1e6)};
    select(ConnectionNumber(display) + 1, &fds, NULL, NULL, &wait);
  }
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  int result = 2;
  if (argc > 1 && !strcmp(argv[1], "cursor")) result = cursor(display);
  if (argc > 2 && !strcmp(argv[1], "names")) result = names(display, atof(argv[2]));
  XCloseDisplay(display);
  return result;
}
