// EGL on a Wayland connection (egl_context.h). Each surface pairs a
// wl_egl_window with its EGL window surface; the handle the caller holds is
// that pair. The context is asked for the compatibility profile by name and
// refused without it, so a driver that would give only a core context ends
// the run with one line instead of a scene that draws nothing.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include "glwindow/egl_context.h"

namespace CgWindow {

namespace {

struct TSurface {
  wl_egl_window* window;
  EGLSurface surface;
};

EGLDisplay Dpy(void* display) { return static_cast<EGLDisplay>(display); }

bool IsExact888(EGLDisplay display, EGLConfig config) {
  EGLint r = 0, g = 0, b = 0;
  eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
  eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
  eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
  return r == 8 && g == 8 && b == 8;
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
  const EGLint profile[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config_, EGL_NO_CONTEXT, profile);
  if (context == EGL_NO_CONTEXT) return "EGL gives no OpenGL context in the compatibility profile";
  context_ = context;
  return "";
}

void* TEglContext::CreateSurface(wl_surface* surface, int width, int height) {
  wl_egl_window* window = wl_egl_window_create(surface, width, height);
  if (!window) return nullptr;
  EGLSurface egl = eglCreateWindowSurface(Dpy(display_), config_, reinterpret_cast<EGLNativeWindowType>(window),
                                          nullptr);
  if (egl == EGL_NO_SURFACE) {
    wl_egl_window_destroy(window);
    return nullptr;
  }
  auto* pair = new TSurface{window, egl};
  if (MakeCurrent(pair)) eglSwapInterval(Dpy(display_), 0);
  return pair;
}

void TEglContext::ResizeSurface(void* surface, int width, int height) {
  wl_egl_window_resize(static_cast<TSurface*>(surface)->window, width, height, 0, 0);
}

bool TEglContext::MakeCurrent(void* surface) {
  EGLSurface egl = static_cast<TSurface*>(surface)->surface;
  return eglMakeCurrent(Dpy(display_), egl, egl, static_cast<EGLContext>(context_));
}

bool TEglContext::Swap(void* surface) {
  return eglSwapBuffers(Dpy(display_), static_cast<TSurface*>(surface)->surface);
}

void TEglContext::DestroySurface(void* surface) {
  auto* pair = static_cast<TSurface*>(surface);
  if (!pair) return;
  eglMakeCurrent(Dpy(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(Dpy(display_), pair->surface);
  wl_egl_window_destroy(pair->window);
  delete pair;
}

void TEglContext::Close() {
  if (!display_) return;
  eglMakeCurrent(Dpy(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(Dpy(display_), static_cast<EGLContext>(context_));
  eglTerminate(Dpy(display_));
  display_ = config_ = context_ = nullptr;
}

}  // namespace CgWindow
