// A host's window's context on GLX (window_context.h): the visual is looked
// up from the window's own attributes, so a host that made its window for GL
// gets a context in it; the rest is the GLX filler's (glx_context.cpp).
#include "glwindow/window_context.h"

#include "forms/x11_native.h"
#include "glwindow/glx_context.h"

namespace CgWindow {

bool OpenWindowContext(uintptr_t windowHandle, int width, int height, TGlContext& into) {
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
  into.Open(MakeGlxFiller(dpy, templ.screen, templ.visualid, window, context), width, height);
  return true;
}

}  // namespace CgWindow
