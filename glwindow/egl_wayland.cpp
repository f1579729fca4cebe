// EGL on a Wayland connection (egl_context.h). Each surface holds a
// wl_egl_window, its EGL window surface and its own context; the handle the
// caller holds is that record. The context is asked for the compatibility
// profile by name and refused without it, so a driver that would give only
// a core context ends the run with one line (at Open, which tries one)
// instead of a scene that draws nothing.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include "glwindow/egl_context.h"

namespace CgWindow {

namespace {

struct TSurface {
  wl_egl_window* window;
  EGLSurface surface;
  EGLContext context;
};

EGLDisplay Dpy(void* display) { return static_cast<EGLDisplay>(display); }

bool IsExact888(EGLDisplay display, EGLConfig config) {
  EGLint r = 0, g = 0, b = 0;
  eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
  eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
  eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
  return r == 8 && g == 8 && b == 8;
}

EGLContext CompatibilityContext(EGLDisplay display, EGLConfig config) {
  const EGLint profile[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT, profile);
}

}  // namespace

TEglContext::~TEglContext() { Close(); }

std::string TEglContext::Open(wl_display* wayland) {
  const std::string noEgl = "Can not use EGL on the Wayland display";
  EGLDisplay display = EGL_NO_DISPLAY;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wayland, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return noEgl;
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) return noEgl + ": it has no desktop OpenGL";
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE,     8,              EGL_GREEN_SIZE,      8,
                               EGL_BLUE_SIZE,    8,              EGL_DEPTH_SIZE,      16,
                               EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  if (!eglChooseConfig(display, attributes, configs, 64, &count)) count = 0;
  for (EGLint i = 0; i < count && !config_; ++i)
    if (IsExact888(display, configs[i])) config_ = configs[i];
  if (!config_) return noEgl + ": it has no 8-bit OpenGL config for windows";
  // Each surface makes its own; this one only shows that they can be had.
  EGLContext context = CompatibilityContext(display, config_);
  if (context == EGL_NO_CONTEXT) return "EGL gives no OpenGL context in the compatibility profile";
  eglDestroyContext(display, context);
  return "";
}

void* TEglContext::CreateSurface(wl_surface* surface, int width, int height) {
  EGLContext context = CompatibilityContext(Dpy(display_), config_);
  if (context == EGL_NO_CONTEXT) return nullptr;
  wl_egl_window* window = wl_egl_window_create(surface, width, height);
  EGLSurface egl = window ? eglCreateWindowSurface(Dpy(display_), config_,
                                                   reinterpret_cast<EGLNativeWindowType>(window), nullptr)
                          : EGL_NO_SURFACE;
  if (egl == EGL_NO_SURFACE) {
    if (window) wl_egl_window_destroy(window);
    eglDestroyContext(Dpy(display_), context);
    return nullptr;
  }
  auto* record = new TSurface{window, egl, context};
  if (!MakeCurrent(record)) {
    DestroySurface(record);
    return nullptr;
  }
  // The swap interval belongs to the surface current with its context.
  eglSwapInterval(Dpy(display_), 0);
  return record;
}

void TEglContext::ResizeSurface(void* surface, int width, int height) {
  wl_egl_window_resize(static_cast<TSurface*>(surface)->window, width, height, 0, 0);
}

bool TEglContext::MakeCurrent(void* surface) {
  auto* record = static_cast<TSurface*>(surface);
  return eglMakeCurrent(Dpy(display_), record->surface, record->surface, record->context);
}

bool TEglContext::Swap(void* surface) {
  return eglSwapBuffers(Dpy(display_), static_cast<TSurface*>(surface)->surface);
}

void TEglContext::DestroySurface(void* surface) {
  auto* record = static_cast<TSurface*>(surface);
  if (!record) return;
  eglMakeCurrent(Dpy(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(Dpy(display_), record->surface);
  eglDestroyContext(Dpy(display_), record->context);
  wl_egl_window_destroy(record->window);
  delete record;
}

void TEglContext::Close() {
  if (!display_) return;
  eglMakeCurrent(Dpy(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglTerminate(Dpy(display_));
  display_ = config_ = nullptr;
}

}  // namespace CgWindow
