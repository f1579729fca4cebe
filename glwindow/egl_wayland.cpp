// EGL on a Wayland connection (egl_wayland.h). Each surface's filler holds a
// wl_egl_window, its EGL window surface and its own context. A preserved
// back buffer is asked of each surface and believed only when read back;
// otherwise EGL's buffer age, where it has one, speaks for each frame. The
// context is asked for the compatibility profile by name and refused without
// it, so a driver that would give only a core context ends the run with one
// line (at Open, which tries one) instead of a scene that draws nothing.
// What EGL cannot make (a config, a context, a surface) is told with EGL's
// own name for the error.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <wayland-egl.h>

#include "glwindow/egl_wayland.h"

namespace CgWindow {

namespace {

EGLDisplay Dpy(void* display) { return static_cast<EGLDisplay>(display); }

const char* ErrorName(EGLint error) {
  switch (error) {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: return "an unknown EGL error";
  }
}

// The call that failed and EGL's error for it: "eglCreateContext gave EGL_BAD_MATCH".
std::string Failed(const char* call) { return std::string(call) + " gave " + ErrorName(eglGetError()); }

bool IsExact888(EGLDisplay display, EGLConfig config) {
  EGLint r = 0, g = 0, b = 0;
  eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
  eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
  eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
  return r == 8 && g == 8 && b == 8;
}

bool CanPreserve(EGLDisplay display, EGLConfig config) {
  EGLint type = 0;
  eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &type);
  return (type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0;
}

EGLContext CompatibilityContext(EGLDisplay display, EGLConfig config) {
  const EGLint profile[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT, profile);
}

class TEglSurfaceFiller final : public TContextFiller {
 public:
  TEglSurfaceFiller(EGLDisplay display, EGLContext context, wl_egl_window* window, EGLSurface surface,
                    TSwapPromise promise)
      : display_(display), context_(context), window_(window), surface_(surface), promise_(promise) {}

  bool MakeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_); }
  bool Swap() override { return eglSwapBuffers(display_, surface_); }
  void Resize(int width, int height) override { wl_egl_window_resize(window_, width, height, 0, 0); }
  void Release() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    wl_egl_window_destroy(window_);
  }
  void* ProcAddress(const char* name) override {
    // Core entry points too where EGL_KHR_get_all_proc_addresses holds;
    // elsewhere GL 1.1's are the linked library's own.
    if (auto entry = reinterpret_cast<void*>(eglGetProcAddress(name))) return entry;
    return dlsym(RTLD_DEFAULT, name);
  }
  TSwapPromise Promise() override { return promise_; }
  int BufferAge() override {
    EGLint age = 0;
    eglQuerySurface(display_, surface_, EGL_BUFFER_AGE_EXT, &age);
    return age;
  }

 private:
  EGLDisplay display_;
  EGLContext context_;
  wl_egl_window* window_;
  EGLSurface surface_;
  TSwapPromise promise_;
};

}  // namespace

TEglDisplay::~TEglDisplay() { Close(); }

std::string TEglDisplay::Open(wl_display* wayland) {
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
  if (!eglChooseConfig(display, attributes, configs, 64, &count)) return noEgl + ": " + Failed("eglChooseConfig");
  for (EGLint i = 0; i < count && !preservable_; ++i) {
    if (!IsExact888(display, configs[i])) continue;
    if (!config_ || CanPreserve(display, configs[i])) config_ = configs[i];
    preservable_ = CanPreserve(display, configs[i]);
  }
  if (!config_) return noEgl + ": it has no 8-bit OpenGL config for windows";
  // Each surface makes its own; this one only shows that they can be had.
  EGLContext context = CompatibilityContext(display, config_);
  if (context == EGL_NO_CONTEXT)
    return "EGL gives no OpenGL context in the compatibility profile: " + Failed("eglCreateContext");
  eglDestroyContext(display, context);
  bufferAge_ = HasGlExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age");
  return "";
}

std::unique_ptr<TContextFiller> TEglDisplay::CreateSurface(wl_surface* surface, int width, int height,
                                                           std::string& error) {
  EGLDisplay display = Dpy(display_);
  EGLContext context = CompatibilityContext(display, config_);
  if (context == EGL_NO_CONTEXT) {
    error = Failed("eglCreateContext");
    return nullptr;
  }
  wl_egl_window* window = wl_egl_window_create(surface, width, height);
  if (!window) {
    eglDestroyContext(display, context);
    error = "wl_egl_window_create gave no window";
    return nullptr;
  }
  EGLSurface egl = eglCreateWindowSurface(display, config_, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
  if (egl == EGL_NO_SURFACE) {
    error = Failed("eglCreateWindowSurface");
    wl_egl_window_destroy(window);
    eglDestroyContext(display, context);
    return nullptr;
  }
  TSwapPromise promise = bufferAge_ ? TSwapPromise::BufferAge : TSwapPromise::Undefined;
  if (preservable_) eglSurfaceAttrib(display, egl, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
  EGLint behaviour = 0;
  if (eglQuerySurface(display, egl, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED)
    promise = TSwapPromise::Preserved;
  auto filler = std::make_unique<TEglSurfaceFiller>(display, context, window, egl, promise);
  if (filler->MakeCurrent()) eglSwapInterval(display, 0);
  return filler;
}

std::string TEglDisplay::LastFailure(const char* call) { return Failed(call); }

void TEglDisplay::Close() {
  if (!display_) return;
  eglMakeCurrent(Dpy(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglTerminate(Dpy(display_));
  display_ = config_ = nullptr;
  preservable_ = bufferAge_ = false;
}

}  // namespace CgWindow
