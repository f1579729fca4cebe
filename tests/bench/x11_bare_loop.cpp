// The yardstick of the X11 benchmark: the frame's GL calls and the swap in a
// plain Xlib + GLX window, with no framework, no message queue and no meter
// of the form's, drawn back to back.
//   drelm_bare_loop LIBRARY WIDTH HEIGHT SECONDS
// prints the frames per second over SECONDS after a second to settle, and
// the renderer's name on stderr.
#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "rtl/tick.h"
#include "saver/library_loader.h"
#include "saver/scene_host.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s LIBRARY WIDTH HEIGHT SECONDS\n", argv[0]);
    return 2;
  }
  int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  uint32_t seconds = static_cast<uint32_t>(std::atoi(argv[4]));
  std::vector<Drelmu::TShape> library;
  if (!Drelmu::LoadShapes(argv[1], library)) {
    std::fprintf(stderr, "%s\n", Drelmu::CannotLoadMessage(argv[1]).c_str());
    return 1;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 1;
  int attrs[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER,
                 GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
  XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
  if (!vi) return 1;
  XSetWindowAttributes swa{};
  swa.colormap = XCreateColormap(dpy, DefaultRootWindow(dpy), vi->visual, AllocNone);
  swa.override_redirect = True;
  Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             vi->depth, InputOutput, vi->visual, CWColormap | CWOverrideRedirect, &swa);
  XMapWindow(dpy, win);
  GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
  glXMakeCurrent(dpy, win, ctx);
  XSync(dpy, False);

  uint32_t start = Rtl::GetTickCount();
  Drelmu::TSceneHost host;
  host.Start(std::move(library), w, h);
  std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  constexpr uint32_t kSettleMs = 1000;
  uint32_t frames = 0, now = start, measured = start + kSettleMs;
  while (now - start < kSettleMs + seconds * 1000u) {
    now = Rtl::GetTickCount();
    host.Frame();
    glXSwapBuffers(dpy, win);
    if (now - start < kSettleMs)
      measured = now;
    else
      ++frames;
  }
  std::printf("%.1f\n", frames * 1000.0 / (now - measured));
  glXMakeCurrent(dpy, None, nullptr);
  glXDestroyContext(dpy, ctx);
  XCloseDisplay(dpy);
  return 0;
}
