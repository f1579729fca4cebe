/* Preloaded into drelm by the X11 benchmark (and the replay beside it) to
 * measure a run that shows no frame rate of its own (the saver): counts
 * glXSwapBuffers calls and writes a line each further second to the file
 * named by DRELM_SWAP_LOG:
 *   RATE FRAMES CPU_MS WAKEUPS OWN_WAKEUPS
 * the second's frames per second, then, since the first swap, the frames,
 * the processor time of all the process's threads (ms), the times one of
 * them slept and was woken (voluntary context switches), and those of the
 * thread that swaps alone (the program's own, without the driver's threads):
 * the difference of two lines is what the frames between them cost. Tests
 * read the first column only. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static double Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

static long Wakeups(int who) {
  struct rusage usage;
  return getrusage(who, &usage) == 0 ? usage.ru_nvcsw : 0;
}

void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
  static void (*real)(Display*, GLXDrawable);
  static FILE* log;
  static double since, cpu0;
  static long frames, total, wakeups0, own0;
  if (!real) {
    real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    const char* name = getenv("DRELM_SWAP_LOG");
    log = name ? fopen(name, "w") : NULL;
    since = Now(CLOCK_MONOTONIC);
    cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    wakeups0 = Wakeups(RUSAGE_SELF);
    own0 = Wakeups(RUSAGE_THREAD);
  }
  real(dpy, drawable);
  ++frames;
  ++total;
  double t = Now(CLOCK_MONOTONIC);
  if (t - since >= 1.0) {
    if (log) {
      fprintf(log, "%.1f %ld %.3f %ld %ld\n", frames / (t - since), total,
              1000 * (Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0), Wakeups(RUSAGE_SELF) - wakeups0,
              Wakeups(RUSAGE_THREAD) - own0);
      fflush(log);
    }
    frames = 0;
    since = t;
  }
}
