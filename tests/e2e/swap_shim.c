/* A swap that leaves the back buffer as a flipping swap chain may: preloaded
 * (LD_PRELOAD) into a program, it wraps glXSwapBuffers and eglSwapBuffers and
 * withdraws what would promise otherwise (a copying GLX frame buffer
 * configuration, a preserved or preservable EGL surface, the buffer age of
 * EGL and GLX, whose answer the shim's own back buffer would belie: the
 * extension is gone from the lists and every age asked is 0). DRELM_SWAP_SHIM
 * chooses what the back buffer holds after each swap:
 *   fill   one colour, magenta, over the whole buffer;
 *   stale  the frame from two swaps before (two frames are kept, the older
 *          drawn back after the swap; magenta until there are two).
 * Wine's winex11 finds GLX through dlopen, dlsym and glXGetProcAddressARB,
 * past the preload's symbols, so those are wrapped too and hand out these
 * wrappers by name.
 * Every GL state it touches is pushed and popped around its work.
 * DRELM_SHIM_LOG=FILE gets one line a second while swaps come: the swaps
 * so far, for a test to wait on the program's progress.
 * DRELM_SHIM_REALTIME=SECONDS stops the real-time clock there, the clock the
 * scene's random choices are seeded from: every run then chooses alike.
 * DRELM_SHIM_FRAME_MS=MS gives the program's own monotonic clock (the calls
 * from its executable; the libraries it uses keep the real one) the time of
 * its frames: it starts at 1000 s, stands still between swaps and moves MS
 * milliseconds at each, so every frame shows the scene at the same moment
 * however busy the machine is. DRELM_SHIM_FRAMES=N then stops the program in
 * the swap after its Nth, which stays on the screen, and writes "N frozen"
 * to the log; SIGTERM still ends it. */
#define _GNU_SOURCE
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define SWAP_METHOD_OML 0x8060
#define SWAP_UNDEFINED_OML 0x8063

typedef void* (*dlsym_fn)(void*, const char*);
static dlsym_fn real_dlsym(void) {
  static dlsym_fn real;
  if (!real) real = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
  if (!real) real = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
  return real;
}

static void* next(void* handle, const char* name) { return real_dlsym()(handle ? handle : RTLD_NEXT, name); }

static int mode(void) {
  const char* value = getenv("DRELM_SWAP_SHIM");
  if (value && strcmp(value, "stale") == 0) return 2;
  if (value && strcmp(value, "fill") == 0) return 1;
  return 0;
}

static unsigned char* frames[2];
static int frame_w[2], frame_h[2], kept;

static void keep_frame(int w, int h) {
  unsigned char* spare = frames[0];
  frames[0] = frames[1];
  frame_w[0] = frame_w[1];
  frame_h[0] = frame_h[1];
  spare = realloc(spare, (size_t)w * h * 4);
  if (!spare) return;
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, spare);
  frames[1] = spare;
  frame_w[1] = w;
  frame_h[1] = h;
  if (kept < 2) ++kept;
}

/* Around the swap: what the finished frame was, and what the new back
 * buffer holds instead. */
static void before_swap(GLint* draw, GLint* read) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, read);
  if (mode() != 2) return;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  keep_frame(viewport[2], viewport[3]);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)*read);
  glPopAttrib();
  glPopClientAttrib();
}

static int (*real_clock(void))(clockid_t, struct timespec*);

static long swaps;

static FILE* swap_log(void) {
  static FILE* log;
  const char* name = getenv("DRELM_SHIM_LOG");
  if (!log && name && *name) log = fopen(name, "w");
  return log;
}

static void log_swap(void) {
  static time_t last;
  FILE* log = swap_log();
  struct timespec now;
  real_clock()(CLOCK_MONOTONIC, &now);
  ++swaps;
  if (log && now.tv_sec != last) {
    last = now.tv_sec;
    fprintf(log, "%ld\n", swaps);
    fflush(log);
  }
}

/* Before a swap: the one after the last frame asked for never comes. */
static void freeze_when_done(void) {
  const char* frames = getenv("DRELM_SHIM_FRAMES");
  if (!frames || !*frames || swaps < atol(frames)) return;
  FILE* log = swap_log();
  if (log) {
    fprintf(log, "%ld frozen\n", swaps);
    fflush(log);
  }
  signal(SIGTERM, SIG_DFL);
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_UNBLOCK, &term, NULL);
  for (;;) pause();
}

static void after_swap(GLint draw, GLint read) {
  log_swap();
  if (!mode()) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (mode() == 2 && kept == 2) {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelZoom(1, 1);
    glWindowPos2i(0, 0);
    glDrawPixels(frame_w[0], frame_h[0], GL_RGBA, GL_UNSIGNED_BYTE, frames[0]);
  }
  glPopClientAttrib();
  glPopAttrib();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)draw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)read);
}

static void (*real_glx_swap)(Display*, GLXDrawable);
static int (*real_glx_attrib)(Display*, GLXFBConfig, int, int*);

void glXSwapBuffers(Display* dpy, GLXDrawable drawable) {
  if (!real_glx_swap) real_glx_swap = (void (*)(Display*, GLXDrawable))next(NULL, "glXSwapBuffers");
  void (*real)(Display*, GLXDrawable) = real_glx_swap;
  freeze_when_done();
  GLint draw = 0, read = 0;
  before_swap(&draw, &read);
  real(dpy, drawable);
  after_swap(draw, read);
}

EGLBoolean eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface))next(NULL, "eglSwapBuffers");
  freeze_when_done();
  GLint draw = 0, read = 0;
  before_swap(&draw, &read);
  EGLBoolean swapped = real(dpy, surface);
  after_swap(draw, read);
  return swapped;
}

/* list without the extension named (a whole word of it), kept for the
 * program's lifetime as the list it came from is; a few lists at most. */
static const char* without_extension(const char* list, const char* name) {
  static struct {
    const char *from, *to;
  } made[8];
  if (!list) return list;
  for (int i = 0; i < 8; ++i) {
    if (made[i].from == list) return made[i].to;
    if (made[i].from) continue;
    size_t size = strlen(list), name_size = strlen(name);
    char* to = malloc(size + 1);
    if (!to) return list;
    char* out = to;
    for (const char* word = list; *word;) {
      size_t word_size = strcspn(word, " ");
      if (word_size && !(word_size == name_size && strncmp(word, name, name_size) == 0)) {
        if (out != to) *out++ = ' ';
        memcpy(out, word, word_size);
        out += word_size;
      }
      word += word_size;
      word += strspn(word, " ");
    }
    *out = '\0';
    made[i].from = list;
    made[i].to = to;
    return to;
  }
  return list;
}

#define GLX_BACK_BUFFER_AGE 0x20F4
#define EGL_BUFFER_AGE 0x313D

const char* eglQueryString(EGLDisplay dpy, EGLint name) {
  static const char* (*real)(EGLDisplay, EGLint);
  if (!real) real = (const char* (*)(EGLDisplay, EGLint))next(NULL, "eglQueryString");
  const char* result = real(dpy, name);
  return mode() && name == EGL_EXTENSIONS ? without_extension(result, "EGL_EXT_buffer_age") : result;
}

const char* glXQueryExtensionsString(Display* dpy, int screen) {
  static const char* (*real)(Display*, int);
  if (!real) real = (const char* (*)(Display*, int))next(NULL, "glXQueryExtensionsString");
  const char* result = real(dpy, screen);
  return mode() ? without_extension(result, "GLX_EXT_buffer_age") : result;
}

void glXQueryDrawable(Display* dpy, GLXDrawable drawable, int attribute, unsigned int* value) {
  static void (*real)(Display*, GLXDrawable, int, unsigned int*);
  if (!real) real = (void (*)(Display*, GLXDrawable, int, unsigned int*))next(NULL, "glXQueryDrawable");
  real(dpy, drawable, attribute, value);
  if (mode() && attribute == GLX_BACK_BUFFER_AGE) *value = 0;
}

/* No configuration copies on swap. */
int glXGetFBConfigAttrib(Display* dpy, GLXFBConfig config, int attribute, int* value) {
  if (!real_glx_attrib) real_glx_attrib = (int (*)(Display*, GLXFBConfig, int, int*))next(NULL, "glXGetFBConfigAttrib");
  int (*real)(Display*, GLXFBConfig, int, int*) = real_glx_attrib;
  int result = real(dpy, config, attribute, value);
  if (mode() && result == Success && attribute == SWAP_METHOD_OML) *value = SWAP_UNDEFINED_OML;
  return result;
}

/* No surface keeps its back buffer. */
EGLBoolean eglQuerySurface(EGLDisplay dpy, EGLSurface surface, EGLint attribute, EGLint* value) {
  static EGLBoolean (*real)(EGLDisplay, EGLSurface, EGLint, EGLint*);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLSurface, EGLint, EGLint*))next(NULL, "eglQuerySurface");
  EGLBoolean result = real(dpy, surface, attribute, value);
  if (mode() && result && attribute == EGL_SWAP_BEHAVIOR) *value = EGL_BUFFER_DESTROYED;
  if (mode() && result && attribute == EGL_BUFFER_AGE) *value = 0;
  return result;
}

EGLBoolean eglGetConfigAttrib(EGLDisplay dpy, EGLConfig config, EGLint attribute, EGLint* value) {
  static EGLBoolean (*real)(EGLDisplay, EGLConfig, EGLint, EGLint*);
  if (!real) real = (EGLBoolean(*)(EGLDisplay, EGLConfig, EGLint, EGLint*))next(NULL, "eglGetConfigAttrib");
  EGLBoolean result = real(dpy, config, attribute, value);
  if (mode() && result && attribute == EGL_SURFACE_TYPE) *value &= ~EGL_SWAP_BEHAVIOR_PRESERVED_BIT;
  return result;
}

/* Wine's way to GLX: by name from the library it opened. */
void* dlsym(void* handle, const char* name) {
  void* entry = real_dlsym()(handle, name);
  if (handle == RTLD_NEXT || handle == RTLD_DEFAULT || !mode() || !entry) return entry;
  if (strcmp(name, "glXSwapBuffers") == 0) {
    real_glx_swap = (void (*)(Display*, GLXDrawable))entry;
    return (void*)glXSwapBuffers;
  }
  if (strcmp(name, "glXGetFBConfigAttrib") == 0) {
    real_glx_attrib = (int (*)(Display*, GLXFBConfig, int, int*))entry;
    return (void*)glXGetFBConfigAttrib;
  }
  if (strcmp(name, "glXGetProcAddressARB") == 0 || strcmp(name, "glXGetProcAddress") == 0)
    return (void*)glXGetProcAddressARB;
  return entry;
}

static int (*real_clock(void))(clockid_t, struct timespec*) {
  static int (*real)(clockid_t, struct timespec*);
  if (!real) real = (int (*)(clockid_t, struct timespec*))next(NULL, "clock_gettime");
  return real;
}

/* The same by glXGetProcAddressARB, as winex11 asks for most of GLX. */
typedef void (*proc_fn)(void);
static proc_fn wrapped(const char* name, proc_fn entry) {
  if (!mode() || !entry) return entry;
  if (strcmp(name, "glXSwapBuffers") == 0) {
    real_glx_swap = (void (*)(Display*, GLXDrawable))entry;
    return (proc_fn)glXSwapBuffers;
  }
  if (strcmp(name, "glXGetFBConfigAttrib") == 0) {
    real_glx_attrib = (int (*)(Display*, GLXFBConfig, int, int*))entry;
    return (proc_fn)glXGetFBConfigAttrib;
  }
  return entry;
}
proc_fn glXGetProcAddressARB(const GLubyte* name) {
  static proc_fn (*real)(const GLubyte*);
  if (!real) real = (proc_fn(*)(const GLubyte*))next(NULL, "glXGetProcAddressARB");
  return wrapped((const char*)name, real(name));
}
proc_fn glXGetProcAddress(const GLubyte* name) { return glXGetProcAddressARB(name); }

/* Whether the code at address belongs to the program's executable. */
static int in_executable(void* address) {
  static struct link_map* program;
  if (!program) {
    void* self = dlopen(NULL, RTLD_NOW);
    if (!self || dlinfo(self, RTLD_DI_LINKMAP, &program) != 0) return 0;
  }
  Dl_info info;
  struct link_map* map = NULL;
  return dladdr1(address, &info, (void**)&map, RTLD_DL_LINKMAP) && map == program;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  int (*real)(clockid_t, struct timespec*) = real_clock();
  const char* fixed = getenv("DRELM_SHIM_REALTIME");
  if (clock == CLOCK_REALTIME && fixed && *fixed) {
    now->tv_sec = atol(fixed);
    now->tv_nsec = 0;
    return 0;
  }
  const char* frame_ms = getenv("DRELM_SHIM_FRAME_MS");
  if (clock == CLOCK_MONOTONIC && frame_ms && *frame_ms && in_executable(__builtin_return_address(0))) {
    long long ms = 1000000LL + swaps * atoll(frame_ms);
    now->tv_sec = (time_t)(ms / 1000);
    now->tv_nsec = (long)(ms % 1000) * 1000000L;
    return 0;
  }
  return real(clock, now);
}
