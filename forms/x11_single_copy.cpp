// X11 backend: the one-copy guard, ownership of the selection
// DRELM_RUNNING_<screen> on the display. Setting a selection's owner always
// succeeds (the last one wins), so the look at the owner and the claim are
// made with the server grabbed: no other client's request comes between
// them. The owner is a window of its own that is never mapped; the server
// gives the selection up when our connection closes, however the process
// ends. The selection hands out no data (only the clipboard's requests are
// answered), and its loss leaves the clipboard alone.
#include "forms/x11_display.h"

#include <string>

#include "forms/platform.h"

namespace Forms::Platform {

bool TakeSingleCopyGuard() {
  using namespace Forms::X11;
  Display* dpy = Dpy();
  std::string name = "DRELM_RUNNING_" + std::to_string(ScreenNumber());
  Atom selection = XInternAtom(dpy, name.c_str(), False);
  Window owner = XCreateWindow(dpy, Root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  XGrabServer(dpy);
  bool free = XGetSelectionOwner(dpy, selection) == None;
  if (free) XSetSelectionOwner(dpy, selection, owner, CurrentTime);
  bool ours = free && XGetSelectionOwner(dpy, selection) == owner;
  XUngrabServer(dpy);
  XSync(dpy, False);
  if (!ours) {
    XDestroyWindow(dpy, owner);
    XFlush(dpy);
    return false;
  }
  return true;
}

}  // namespace Forms::Platform
