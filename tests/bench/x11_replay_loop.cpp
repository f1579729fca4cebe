// The yardstick of the X11 benchmark: a front door's own frames (a trace its
// preloaded recorder kept, gl_trace.h) replayed in a plain Xlib + GLX window
// of the size it drew at, with direct GL calls and no logic, no framework,
// no queue and no meter; presented as the program presents (through the
// context seam, so DRELM_PRESENT=direct or owned holds here too).
//   drelm_x11_replay TRACE SECONDS [HZ]
// HZ 0 or none: frames back to back; else paced to HZ by the program's own
// pacer on its timer, as the demo paces where the swap does not wait.
// Prints the frames per second over SECONDS after a second to settle; the
// renderer's name and the way of presenting on stderr.
#include <GL/gl.h>
#include <GL/glx.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/frame_pacer.h"
#include "glwindow/glx_context.h"
#include "saver/scene_gl.h"
#include "tests/bench/gl_trace.h"

namespace {

int64_t NowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

void SleepUs(int64_t us) {
  timespec span{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  nanosleep(&span, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s TRACE SECONDS [HZ]\n", argv[0]);
    return 2;
  }
  GlTrace::TTrace trace;
  std::string error;
  if (!GlTrace::Read(argv[1], trace, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int64_t seconds = std::atoi(argv[2]);
  double hz = argc == 4 ? std::atof(argv[3]) : 0;
  int w = trace.Width, h = trace.Height;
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
  CgWindow::TGlContext context;
  if (!context.Open(CgWindow::MakeGlxFiller(dpy, DefaultScreen(dpy), vi->visualid, win, ctx), w, h)) return 1;
  context.SetSwapInterval(0);
  XSync(dpy, False);
  // The state the front door set before its frames: blending, projection,
  // the first clear (the scene's own set-up, once).
  Drelmu::SetupSceneGL(w, h);
  std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  Forms::TFramePacer pacer;
  constexpr int64_t kSettleUs = 1000000;
  const int64_t start = NowUs();
  pacer.Start(hz, false, hz <= 0, start);
  int64_t now = start, measured = start + kSettleUs;
  uint64_t frames = 0;
  const size_t count = trace.FrameEnds.size();
  for (size_t k = 0; now - start < kSettleUs + seconds * 1000000; k = k + 1 == count ? 0 : k + 1) {
    while (int64_t wait = pacer.Remaining(now)) {
      SleepUs(wait);
      now = NowUs();
    }
    pacer.Drawn(now);
    GlTrace::ReplayFrame(trace, k);
    context.Present();
    now = NowUs();
    if (now - start < kSettleUs)
      measured = now;
    else
      ++frames;
  }
  std::printf("%.1f\n", frames * 1e6 / static_cast<double>(now - measured));
  std::fprintf(stderr, "%s\n", context.Way() == CgWindow::TPresentWay::Owned ? "owned" : "direct");
  context.Release();
  XCloseDisplay(dpy);
  return 0;
}
