// A host's window's context on GLX (window_context.h): the visual is looked
// up from the window's own attributes, so a host that made its window for GL
// gets a context in it; the rest is the GLX filler's (glx_context.cpp). Each
// step that fails says why, with the X or GLX error that came of it.
#include "glwindow/window_context.h"

#include <cstdio>

#include "forms/x11_native.h"
#include "glwindow/glx_context.h"

namespace CgWindow {

namespace {

// "call gave error", or that it failed where the server said nothing.
std::string Gave(const char* call, const std::string& error) {
  return std::string(call) + (error.empty() ? " failed" : " gave " + error);
}

}  // namespace

bool OpenWindowContext(uintptr_t windowHandle, int width, int height, TGlContext& into, std::string& why) {
  Display* dpy = Forms::X11::Dpy();
  auto window = static_cast<Window>(windowHandle);
  why.clear();
  int errorBase, eventBase;
  if (!glXQueryExtension(dpy, &errorBase, &eventBase)) return false;  // the line says as much
  XWindowAttributes attrs{};
  Status got = 0;
  std::string error = XErrorDuring(dpy, [&] { got = XGetWindowAttributes(dpy, window, &attrs); });
  if (!got) {
    why = Gave("XGetWindowAttributes", error);
    return false;
  }
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(attrs.visual);
  templ.screen = XScreenNumberOfScreen(attrs.screen);
  char visual[32];
  std::snprintf(visual, sizeof visual, "0x%lx", static_cast<unsigned long>(templ.visualid));
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(dpy, VisualIDMask | VisualScreenMask, &templ, &count);
  if (!info) {
    why = std::string("the window's visual ") + visual + " is not among its screen's";
    return false;
  }
  int usesGl = 0;
  int result = glXGetConfig(dpy, info, GLX_USE_GL, &usesGl);
  GLXContext context = nullptr;
  if (result == 0 && usesGl) error = XErrorDuring(dpy, [&] { context = glXCreateContext(dpy, info, nullptr, True); });
  XFree(info);
  if (result != 0) why = std::string("glXGetConfig gave ") + GlxConfigErrorName(result) + " for visual " + visual;
  else if (!usesGl) why = std::string("the window's visual ") + visual + " has no OpenGL";
  else if (!context) why = Gave("glXCreateContext", error);
  if (!context) return false;
  bool opened = false;
  error = XErrorDuring(dpy, [&] {
    opened = into.Open(MakeGlxFiller(dpy, templ.screen, templ.visualid, window, context), width, height);
  });
  if (opened) return true;
  why = Gave("glXMakeCurrent", error);
  into.Release();
  return false;
}

}  // namespace CgWindow
