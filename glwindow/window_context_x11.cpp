// TWindowContext on GLX: the visual is looked up from the window's own
// attributes, so a host that made its window for GL gets a context in it.
#include "glwindow/window_context.h"

#include <GL/glx.h>

#include "forms/x11_native.h"

namespace CgWindow {

bool TWindowContext::Create(uintptr_t windowHandle) {
  Display* dpy = Forms::X11::Dpy();
  auto window = static_cast<Window>(windowHandle);
  int errorBase, eventBase;
  if (!glXQueryExtension(dpy, &errorBase, &eventBase)) return false;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(dpy, window, &attrs)) return false;
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(attrs.visual);
  templ.screen = XScreenNumberOfScreen(attrs.screen);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(dpy, VisualIDMask | VisualScreenMask, &templ, &count);
  if (!info) return false;
  int usesGl = 0;
  GLXContext context = nullptr;
  if (glXGetConfig(dpy, info, GLX_USE_GL, &usesGl) == 0 && usesGl) context = glXCreateContext(dpy, info, nullptr, True);
  XFree(info);
  if (context && !glXMakeCurrent(dpy, window, context)) {
    glXDestroyContext(dpy, context);
    context = nullptr;
  }
  if (!context) return false;
  window_ = windowHandle;
  context_ = context;
  return true;
}

void TWindowContext::PageFlip() {
  if (context_) glXSwapBuffers(Forms::X11::Dpy(), static_cast<Window>(window_));
}

void TWindowContext::Release() {
  if (!context_) return;
  Display* dpy = Forms::X11::Dpy();
  glXMakeCurrent(dpy, None, nullptr);
  glXDestroyContext(dpy, static_cast<GLXContext>(context_));
  context_ = nullptr;
}

}  // namespace CgWindow
