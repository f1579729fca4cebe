/* Preloaded into drelm --wayland by the Wayland benchmark (and the replay
 * beside it), which shows no frame rate of its own per output: counts
 * eglSwapBuffers calls of each EGL surface (one an output) and writes to the
 * file named by DRELM_SWAP_LOG,
 *   fps SURFACE RATE   each further second, for each surface that swapped
 *                      (SURFACE: 1, 2, ... in the order they first swapped)
 *   cost FRAMES CPU_MS WAKEUPS OWN_WAKEUPS
 *                      each further second, since the first swap: the
 *                      frames of all surfaces, the processor time of all
 *                      the process's threads (ms), the times one of them
 *                      slept and was woken (voluntary context switches),
 *                      and those of the thread that swaps alone (without
 *                      the driver's threads or the saver's reader); the
 *                      difference of two lines is what the frames between
 *                      them cost
 *   shown SECONDS      the wall clock (CLOCK_REALTIME) of a swap after half
 *                      a second without any: the first frame of a showing */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

enum { kSurfaces = 16 };

static double Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

static long Wakeups(int who) {
  struct rusage usage;
  return getrusage(who, &usage) == 0 ? usage.ru_nvcsw : 0;
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  static FILE* log;
  static double since, last, cpu0;
  static EGLSurface surfaces[kSurfaces];
  static long frames[kSurfaces], total, wakeups0, own0;
  static int count;
  if (!real) {
    real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
    const char* name = getenv("DRELM_SWAP_LOG");
    log = name ? fopen(name, "w") : NULL;
    since = Now(CLOCK_MONOTONIC);
    cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID);
    wakeups0 = Wakeups(RUSAGE_SELF);
    own0 = Wakeups(RUSAGE_THREAD);
  }
  EGLBoolean swapped = real(display, surface);
  double t = Now(CLOCK_MONOTONIC);
  if (log && (last == 0 || t - last >= 0.5)) {
    fprintf(log, "shown %.3f\n", Now(CLOCK_REALTIME));
    fflush(log);
  }
  last = t;
  ++total;
  int slot = 0;
  while (slot < count && surfaces[slot] != surface) ++slot;
  if (slot == count && count < kSurfaces) surfaces[count++] = surface;
  if (slot < count) ++frames[slot];
  if (t - since >= 1.0) {
    for (int i = 0; i < count; ++i) {
      if (log && frames[i]) fprintf(log, "fps %d %.1f\n", i + 1, frames[i] / (t - since));
      frames[i] = 0;
    }
    if (log) {
      fprintf(log, "cost %ld %.3f %ld %ld\n", total, 1000 * (Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0),
              Wakeups(RUSAGE_SELF) - wakeups0, Wakeups(RUSAGE_THREAD) - own0);
      fflush(log);
    }
    since = t;
  }
  return swapped;
}
