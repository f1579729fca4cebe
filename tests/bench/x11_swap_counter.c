/* Preloaded into drelm by the X11 benchmark to measure a run that shows no
 * frame rate of its own (the saver): counts glXSwapBuffers calls and writes
 * the rate of each further second to the file named by DRELM_SWAP_LOG. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
  static void (*real)(Display*, GLXDrawable);
  static FILE* log;
  static double since;
  static long frames;
  if (!real) {
    real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    const char* name = getenv("DRELM_SWAP_LOG");
    log = name ? fopen(name, "w") : NULL;
    since = Now();
  }
  real(dpy, drawable);
  ++frames;
  double t = Now();
  if (t - since >= 1.0) {
    if (log) {
      fprintf(log, "%.1f\n", frames / (t - since));
      fflush(log);
    }
    frames = 0;
    since = t;
  }
}
