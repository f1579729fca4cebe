// The connection to the X server, the atoms, the registry of our windows,
// the screen's cursor and the clipboard.
#include "forms/x11_display.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "forms/platform.h"

namespace Forms::X11 {

namespace {

// Null until TryInitialize opens the connection; set once and kept.
Display* g_display = nullptr;
TAtoms g_atoms;
Cursor g_blank_cursor = None;
// Read by CurrentCursor for new windows and set by SetCursorHidden, even before the display is
// open.
bool g_cursor_hidden = false;
// Our windows by X id, built on first use as a function-local static.
std::unordered_map<Window, TNativeWindow*>& Windows() {
  static std::unordered_map<Window, TNativeWindow*> windows;
  return windows;
}
// Served to other clients while we own CLIPBOARD; cleared by SelectionLost when another client
// takes it.
std::string g_clipboard;
// Created on the first copy and reused for every later one.
Window g_clipboard_owner = None;

// Errors about windows that went away under us (a grab on a window being
// unmapped) are no reason to end the program, which
// tests no result of the window system anyway.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

void InternAtoms() {
  struct {
    Atom* atom;
    const char* name;
  } table[] = {
      {&g_atoms.WM_PROTOCOLS, "WM_PROTOCOLS"},
      {&g_atoms.WM_DELETE_WINDOW, "WM_DELETE_WINDOW"},
      {&g_atoms.WM_STATE, "WM_STATE"},
      {&g_atoms._NET_WM_STATE, "_NET_WM_STATE"},
      {&g_atoms._NET_WM_STATE_FULLSCREEN, "_NET_WM_STATE_FULLSCREEN"},
      {&g_atoms._NET_WM_STATE_ABOVE, "_NET_WM_STATE_ABOVE"},
      {&g_atoms._NET_WM_STATE_MAXIMIZED_VERT, "_NET_WM_STATE_MAXIMIZED_VERT"},
      {&g_atoms._NET_WM_STATE_MAXIMIZED_HORZ, "_NET_WM_STATE_MAXIMIZED_HORZ"},
      {&g_atoms._NET_WM_NAME, "_NET_WM_NAME"},
      {&g_atoms.UTF8_STRING, "UTF8_STRING"},
      {&g_atoms._NET_WM_ICON, "_NET_WM_ICON"},
      {&g_atoms._NET_WM_PID, "_NET_WM_PID"},
      {&g_atoms._MOTIF_WM_HINTS, "_MOTIF_WM_HINTS"},
      {&g_atoms._NET_SUPPORTING_WM_CHECK, "_NET_SUPPORTING_WM_CHECK"},
      {&g_atoms._NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE"},
      {&g_atoms._NET_WM_WINDOW_TYPE_DIALOG, "_NET_WM_WINDOW_TYPE_DIALOG"},
      {&g_atoms.CLIPBOARD, "CLIPBOARD"},
      {&g_atoms.TARGETS, "TARGETS"},
      {&g_atoms.TEXT, "TEXT"},
  };
  // n follows the table's size, so adding an entry needs no count changed.
  constexpr int n = sizeof table / sizeof table[0];
  char* names[n];
  Atom atoms[n];
  for (int i = 0; i < n; ++i) names[i] = const_cast<char*>(table[i].name);
  // only_if_exists is False, so the server creates any atom it lacks and none comes back None.
  XInternAtoms(g_display, names, n, False, atoms);  // one round trip for all
  for (int i = 0; i < n; ++i) *table[i].atom = atoms[i];
}

Cursor BlankCursor() {
  if (g_blank_cursor == None) {
    static const char bits[1] = {0};
    // One zero bit serves as both source and mask; a zero mask shows no pixel, so the cursor is
    // invisible.
    Pixmap empty = XCreateBitmapFromData(g_display, Root(), bits, 1, 1);
    XColor black{};
    g_blank_cursor = XCreatePixmapCursor(g_display, empty, empty, &black, &black, 0, 0);
    // The cursor holds what it needs, so the pixmap can be freed at once.
    XFreePixmap(g_display, empty);
  }
  return g_blank_cursor;
}

}  // namespace

// Goes through Initialize, which ends the program with a message if no display opens.
void OpenDisplay() { Platform::Initialize(); }
Display* Dpy() { return g_display; }
int ScreenNumber() { return DefaultScreen(g_display); }
Window Root() { return RootWindow(g_display, ScreenNumber()); }
const TAtoms& Atoms() { return g_atoms; }
int ScreenWidth() { return DisplayWidth(g_display, ScreenNumber()); }
int ScreenHeight() { return DisplayHeight(g_display, ScreenNumber()); }

bool WindowManagerRuns() {
  // The check window named on the root must name itself too, or it is a
  // leftover of a window manager that has gone.
  auto checkWindow = [](Window w) -> Window {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window result = None;
    // Accepts only a single 32-bit window id; Xlib hands format-32 data back as longs, hence the
    // unsigned long read.
    if (XGetWindowProperty(g_display, w, g_atoms._NET_SUPPORTING_WM_CHECK, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
      result = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return result;
  };
  Window w = checkWindow(Root());
  // The named window must point back to itself; a stale id leaves a leftover property that yields
  // None or another window, so the answer is false.
  return w != None && checkWindow(w) == w;
}

// A second registration under the same id replaces the first.
void Register(TNativeWindow* window) { Windows()[window->Xid] = window; }
// Erases only when the entry still points to this object, so another object registered under the
// same id since stays registered.
void Unregister(TNativeWindow* window) {
  auto it = Windows().find(window->Xid);
  if (it != Windows().end() && it->second == window) Windows().erase(it);
}
void TNativeWindow::FitDrawing() {
  // X rejects a zero size, so the resize waits until the client size is known.
  if (Drawing && Width > 0 && Height > 0)
    XResizeWindow(Dpy(), Drawing, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
}
TNativeWindow* Find(Window window) {
  auto it = Windows().find(window);
  return it == Windows().end() ? nullptr : it->second;
}

bool AnyModalOpen() {
  for (auto& [xid, window] : Windows())
    if (window->IsModal()) return true;
  return false;
}

// None lets the window take its parent's cursor.
Cursor CurrentCursor() { return g_cursor_hidden ? BlankCursor() : None; }

// Stores the text and takes CLIPBOARD; other clients' requests are answered later by
// AnswerSelectionRequest while events are dispatched.
void CopyToClipboard(const std::string& text) {
  g_clipboard = text;
  // A window of its own owns the selection, so that the copy outlives the
  // box or dialog it was made in.
  if (g_clipboard_owner == None)
    g_clipboard_owner = XCreateWindow(g_display, Root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  XSetSelectionOwner(g_display, g_atoms.CLIPBOARD, g_clipboard_owner, CurrentTime);
  XFlush(g_display);
}

namespace Internal {

void SelectionLost() { g_clipboard.clear(); }

void AnswerSelectionRequest(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Old clients send no property; ICCCM then has the reply use the target's atom as the property.
  reply.property = request.property != None ? request.property : request.target;
  if (request.selection != g_atoms.CLIPBOARD) {
    reply.property = None;  // the one-copy guard, or a selection we never took
  } else if (request.target == g_atoms.TARGETS) {
    Atom targets[] = {g_atoms.TARGETS, g_atoms.UTF8_STRING, XA_STRING, g_atoms.TEXT};
    XChangeProperty(g_display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets), 4);
  } else if (request.target == g_atoms.UTF8_STRING || request.target == XA_STRING ||
             request.target == g_atoms.TEXT) {
    // The bytes are sent unchanged whatever the target; TEXT is answered with type STRING.
    Atom type = request.target == g_atoms.TEXT ? XA_STRING : request.target;
    XChangeProperty(g_display, request.requestor, reply.property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(g_clipboard.data()), static_cast<int>(g_clipboard.size()));
  } else {
    reply.property = None;
  }
  // With an empty event mask the event goes to the client that created the requestor window.
  XSendEvent(g_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

}  // namespace Internal

}  // namespace Forms::X11

namespace Forms::Platform {

// A second call returns true at once; XOpenDisplay(nullptr) opens the display named by DISPLAY.
bool TryInitialize() {
  using namespace Forms::X11;
  if (g_display) return true;
  g_display = XOpenDisplay(nullptr);
  if (!g_display) return false;
  // Installed before any other request, so X errors are ignored rather than ending the program.
  XSetErrorHandler(IgnoreError);
  InternAtoms();
  return true;
}

void Initialize() {
  if (TryInitialize()) return;
  // Without DISPLAY there is no display to name: say so rather than
  // naming an empty one.
  const char* name = std::getenv("DISPLAY");
  if (!name)
    std::fprintf(stderr, "drelm: no X display is set (DISPLAY is unset)\n");
  else if (!*name)
    std::fprintf(stderr, "drelm: no X display is set (DISPLAY is empty)\n");
  else
    std::fprintf(stderr, "drelm: cannot open the X display \"%s\"\n", name);
  std::exit(1);
}

// Applies to every registered window at once; windows made later get the cursor through
// CurrentCursor.
void SetCursorHidden(bool hidden) {
  using namespace Forms::X11;
  g_cursor_hidden = hidden;
  if (!g_display) return;
  for (auto& [xid, window] : Windows()) {
    if (hidden)
      XDefineCursor(g_display, xid, BlankCursor());
    else
      XUndefineCursor(g_display, xid);
  }
  XFlush(g_display);
}

TPoint GetCursorPos() {
  using namespace Forms::X11;
  Window root, child;
  int rootX = 0, rootY = 0, x, y;
  unsigned mask;
  // Only the pointer's root coordinates are kept; the window-relative ones and the mask are
  // dropped.
  XQueryPointer(g_display, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

}  // namespace Forms::Platform
