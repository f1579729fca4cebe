// The GLX filler (glx_context.h). A copying swap is read from the frame
// buffer configuration of the window's visual; buffer age is asked of the
// drawable after each swap, which Mesa answers without a round trip. The
// swap interval goes through GLX_EXT_swap_control or, failing that,
// GLX_MESA_swap_control. An X error while a context is made is caught by
// a handler of its own for that span, so that the one line of a failure
// can name it.
#include "glwindow/glx_context.h"

#include <cstdio>
#include <string>

namespace CgWindow {

bool HasGlxExtension(Display* dpy, int screen, const char* name) {
  return HasGlExtension(glXQueryExtensionsString(dpy, screen), name);
}

namespace {

XErrorEvent g_caught{};
bool g_caughtAny = false;
XErrorHandler g_before = nullptr;

int CatchError(Display* dpy, XErrorEvent* error) {
  if (!g_caughtAny) g_caught = *error;
  g_caughtAny = true;
  return g_before ? g_before(dpy, error) : 0;
}

// The error's name: the GLX extension's own for its errors, else Xlib's.
std::string ErrorText(Display* dpy, const XErrorEvent& error) {
  char text[160] = "";
  int glxError = 0, glxEvent = 0;
  if (glXQueryExtension(dpy, &glxError, &glxEvent) && error.error_code >= glxError && error.error_code < glxError + 32) {
    std::string key = "GLX." + std::to_string(error.error_code - glxError);
    XGetErrorDatabaseText(dpy, "XProtoError", key.c_str(), "", text, sizeof text);
    if (text[0]) return text;
  }
  XGetErrorText(dpy, error.error_code, text, sizeof text);
  return text[0] ? text : "X error " + std::to_string(error.error_code);
}

bool CopiesOnSwap(Display* dpy, int screen, VisualID visualId) {
  if (!HasGlxExtension(dpy, screen, "GLX_OML_swap_method")) return false;
  int count = 0;
  GLXFBConfig* configs = glXGetFBConfigs(dpy, screen, &count);
  bool copies = false;
  for (int i = 0; i < count; ++i) {
    int visual = 0, method = 0;
    glXGetFBConfigAttrib(dpy, configs[i], GLX_VISUAL_ID, &visual);
    if (static_cast<VisualID>(visual) != visualId) continue;
    glXGetFBConfigAttrib(dpy, configs[i], kGlxSwapMethodOml, &method);
    copies = method == kGlxSwapCopyOml;
    break;
  }
  if (configs) XFree(configs);
  return copies;
}

class TGlxFiller final : public TContextFiller {
 public:
  TGlxFiller(Display* dpy, int screen, VisualID visualId, GLXDrawable drawable, GLXContext context, Colormap palette)
      : dpy_(dpy), screen_(screen), visualId_(visualId), drawable_(drawable), context_(context), palette_(palette) {}

  bool MakeCurrent() override { return glXMakeCurrent(dpy_, drawable_, context_); }
  bool Swap() override {
    glXSwapBuffers(dpy_, drawable_);
    return true;
  }
  void Release() override {
    glXMakeCurrent(dpy_, None, nullptr);
    glXDestroyContext(dpy_, context_);
    if (palette_) XFreeColormap(dpy_, palette_);
  }
  void* ProcAddress(const char* name) override {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  }
  TSwapPromise Promise() override {
    if (CopiesOnSwap(dpy_, screen_, visualId_)) return TSwapPromise::CopyFormat;
    if (HasGlxExtension(dpy_, screen_, "GLX_EXT_buffer_age")) return TSwapPromise::BufferAge;
    return TSwapPromise::Undefined;
  }
  int BufferAge() override {
    unsigned age = 0;
    glXQueryDrawable(dpy_, drawable_, kGlxBackBufferAgeExt, &age);
    return static_cast<int>(age);
  }
  bool SetSwapInterval(int interval) override {
    using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
    using SwapIntervalMesa = int (*)(unsigned);
    if (HasGlxExtension(dpy_, screen_, "GLX_EXT_swap_control")) {
      if (auto set = reinterpret_cast<SwapIntervalExt>(ProcAddress("glXSwapIntervalEXT"))) {
        set(dpy_, drawable_, interval);
        return true;
      }
    }
    if (HasGlxExtension(dpy_, screen_, "GLX_MESA_swap_control")) {
      auto set = reinterpret_cast<SwapIntervalMesa>(ProcAddress("glXSwapIntervalMESA"));
      // For the context current on this thread, which MakeCurrent made ours.
      if (set && set(static_cast<unsigned>(interval)) == 0) return true;
    }
    return false;
  }

 private:
  Display* dpy_;
  int screen_;
  VisualID visualId_;
  GLXDrawable drawable_;
  GLXContext context_;
  Colormap palette_;
};

// why as printf writes it.
template <class... TArgs>
void Say(std::string& why, const char* format, TArgs... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  why = line;
}

// "call gave error", or that it failed where the server said nothing.
void Gave(std::string& why, const char* call, const std::string& error) {
  if (error.empty()) Say(why, "%s failed", call);
  else Say(why, "%s gave %s", call, error.c_str());
}

}  // namespace

std::string XErrorDuring(Display* dpy, const std::function<void()>& call) {
  XSync(dpy, False);  // what was asked before is not this call's
  g_caughtAny = false;
  g_before = XSetErrorHandler(CatchError);
  call();
  XSync(dpy, False);
  XSetErrorHandler(g_before);
  g_before = nullptr;
  return g_caughtAny ? ErrorText(dpy, g_caught) : "";
}

const char* GlxConfigErrorName(int result) {
  switch (result) {
    case GLX_BAD_SCREEN: return "GLX_BAD_SCREEN";
    case GLX_BAD_ATTRIBUTE: return "GLX_BAD_ATTRIBUTE";
    case GLX_NO_EXTENSION: return "GLX_NO_EXTENSION";
    case GLX_BAD_VISUAL: return "GLX_BAD_VISUAL";
    default: return "an unknown GLX result";
  }
}

std::unique_ptr<TContextFiller> MakeGlxFiller(Display* dpy, int screen, VisualID visualId, GLXDrawable drawable,
                                              GLXContext context, Colormap palette) {
  return std::make_unique<TGlxFiller>(dpy, screen, visualId, drawable, context, palette);
}

std::unique_ptr<TContextFiller> MakeWindowGlxContext(Display* dpy, Window window, Colormap palette, std::string& why) {
  XWindowAttributes attrs{};
  Status got = 0;
  std::string error = XErrorDuring(dpy, [&] { got = XGetWindowAttributes(dpy, window, &attrs); });
  if (!got) {
    Gave(why, "XGetWindowAttributes", error);
    return nullptr;
  }
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(attrs.visual);
  templ.screen = XScreenNumberOfScreen(attrs.screen);
  const auto visual = static_cast<unsigned long>(templ.visualid);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(dpy, VisualIDMask | VisualScreenMask, &templ, &count);
  if (!info) {
    Say(why, "the window's visual 0x%lx is not among its screen's", visual);
    return nullptr;
  }
  int usesGl = 0;
  int result = glXGetConfig(dpy, info, GLX_USE_GL, &usesGl);
  GLXContext context = nullptr;
  if (result == 0 && usesGl) error = XErrorDuring(dpy, [&] { context = glXCreateContext(dpy, info, nullptr, True); });
  XFree(info);
  if (result != 0) Say(why, "glXGetConfig gave %s for visual 0x%lx", GlxConfigErrorName(result), visual);
  else if (!usesGl) Say(why, "the window's visual 0x%lx has no OpenGL", visual);
  else if (!context) Gave(why, "glXCreateContext", error);
  if (!context) return nullptr;
  return MakeGlxFiller(dpy, templ.screen, templ.visualid, window, context, palette);
}

}  // namespace CgWindow
