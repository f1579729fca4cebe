/* Preloaded into drelm --wayland by the picture tests: writes a line to the
 * file named by DRELM_GL_LOG for every glClear ("clear N", N the surface
 * current for drawing) and every eglSwapBuffers ("swap N"), the EGL surfaces
 * numbered 1, 2, ... in the order first seen, flushed at once, so that a test reads from the
 * program's side whether anything cleared a picture while it was drawing.
 * With DRELM_FIXED_WALL_CLOCK=1 the wall clock (CLOCK_REALTIME, which seeds
 * the scenes' random choices and nothing else of the saver) stands still,
 * so every scene of every run makes the same choices. */
#define _GNU_SOURCE
#include <EGL/egl.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kSurfaces = 16 };

static FILE* Log(void) {
  static FILE* log;
  static int opened;
  if (!opened) {
    const char* name = getenv("DRELM_GL_LOG");
    log = name ? fopen(name, "w") : NULL;
    opened = 1;
  }
  return log;
}

/* The surface's number, given when it is first seen. */
static int Slot(EGLSurface surface) {
  static EGLSurface surfaces[kSurfaces];
  static int count;
  int slot = 0;
  while (slot < count && surfaces[slot] != surface) ++slot;
  if (slot == count && count < kSurfaces) surfaces[count++] = surface;
  return slot + 1;
}

static void Write(const char* what, int slot) {
  FILE* log = Log();
  if (!log) return;
  fprintf(log, "%s %d\n", what, slot);
  fflush(log);
}

void glClear(GLbitfield mask) {
  static void (*real)(GLbitfield);
  if (!real) real = (void (*)(GLbitfield))dlsym(RTLD_NEXT, "glClear");
  Write("clear", Slot(eglGetCurrentSurface(EGL_DRAW)));
  real(mask);
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))dlsym(RTLD_NEXT, "eglSwapBuffers");
  Write("swap", Slot(surface));
  return real(display, surface);
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  static int (*real)(clockid_t, struct timespec*);
  static int fixed = -1;
  if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
  if (fixed < 0) {
    const char* value = getenv("DRELM_FIXED_WALL_CLOCK");
    fixed = value && strcmp(value, "1") == 0;
  }
  if (fixed && clock == CLOCK_REALTIME) {
    now->tv_sec = 1000000000;
    now->tv_nsec = 0;
    return 0;
  }
  return real(clock, now);
}
