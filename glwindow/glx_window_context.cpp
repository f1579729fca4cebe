// A host's window's context on GLX (window_context.h): made in the visual
// the window already has, so a host that made its window for GL gets a
// context in it (glx_context.cpp makes it, as it makes a TCGForm's); here
// it is made current, and each step that fails says why, with the X or GLX
// error that came of it.
#include "glwindow/window_context.h"

#include "forms/x11_native.h"
#include "glwindow/glx_context.h"

namespace CgWindow {

bool OpenWindowContext(uintptr_t windowHandle, int width, int height, TGlContext& into, std::string& why) {
  Display* dpy = Forms::X11::Dpy();
  auto window = static_cast<Window>(windowHandle);
  why.clear();
  int errorBase, eventBase;
  if (!glXQueryExtension(dpy, &errorBase, &eventBase)) return false;  // the line says as much
  std::unique_ptr<TContextFiller> filler = MakeWindowGlxContext(dpy, window, 0, why);
  if (!filler) return false;
  bool opened = false;
  std::string error = XErrorDuring(dpy, [&] { opened = into.Open(std::move(filler), width, height); });
  if (opened) return true;
  why = "glXMakeCurrent " + (error.empty() ? std::string("failed") : "gave " + error);
  into.Release();
  return false;
}

}  // namespace CgWindow
