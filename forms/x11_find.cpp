// Finding a running copy: a top-level window whose WM_CLASS is the form's
// class name, mapped or not. Without a window manager our windows are
// children of the root; a reparenting window manager puts a shown window
// inside its frame, and gives a withdrawn one back to the root.
#include "forms/x11_display.h"
#include <X11/Xutil.h>

#include <cstring>

#include "forms/platform.h"

namespace Forms::Platform {

namespace {

constexpr int kFrameDepth = 3;  // frame, and the frame's own inner windows

bool HasClass(Display* dpy, Window w, const char* className) {
  XClassHint hint{};
  if (!XGetClassHint(dpy, w, &hint)) return false;
  bool match = (hint.res_class && std::strcmp(hint.res_class, className) == 0);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

bool Search(Display* dpy, Window parent, const char* className, int depth) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) found = HasClass(dpy, children[i], className);
  for (unsigned i = 0; i < count && !found && depth > 1; ++i) found = Search(dpy, children[i], className, depth - 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

bool FindWindowByClass(const char* className) {
  return Search(X11::Dpy(), X11::Root(), className, kFrameDepth);
}

}  // namespace Forms::Platform
