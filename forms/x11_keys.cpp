// The key mapping reads the keysym of the unshifted level, so a letter is the
// same key with or without Shift, as Windows' virtual keys are; Alt, F10 or a
// key held with Mod1 make the "system" key messages, as on Windows.
#include "forms/x11_display.h"
#include "forms/x11_keys.h"

#include <X11/keysym.h>


namespace Forms::X11 {

unsigned VirtualKey(XKeyEvent& event) {
  KeySym sym = XLookupKeysym(&event, 0);
  if (sym >= XK_a && sym <= XK_z) return static_cast<unsigned>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<unsigned>(sym);
  if (sym >= XK_0 && sym <= XK_9) return static_cast<unsigned>(sym);
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<unsigned>(0x70 + (sym - XK_F1));
  switch (sym) {
    case XK_BackSpace: return kVkBack;
    case XK_Tab: case XK_ISO_Left_Tab: return kVkTab;
    case XK_Return: case XK_KP_Enter: return kVkReturn;
    case XK_Shift_L: case XK_Shift_R: return kVkShift;
    case XK_Control_L: case XK_Control_R: return kVkControl;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return kVkMenu;
    case XK_Escape: return kVkEscape;
    case XK_space: return kVkSpace;
    case XK_Prior: case XK_KP_Prior: return kVkPrior;
    case XK_Next: case XK_KP_Next: return kVkNext;
    case XK_End: case XK_KP_End: return kVkEnd;
    case XK_Home: case XK_KP_Home: return kVkHome;
    case XK_Left: case XK_KP_Left: return kVkLeft;
    case XK_Up: case XK_KP_Up: return kVkUp;
    case XK_Right: case XK_KP_Right: return kVkRight;
    case XK_Down: case XK_KP_Down: return kVkDown;
    case XK_Insert: return 0x2D;
    case XK_Delete: return 0x2E;
    default: return 0;
  }
}

uint32_t KeyMessage(const XKeyEvent& event, unsigned virtualKey) {
  bool press = event.type == KeyPress;
  bool system = (event.state & Mod1Mask) || virtualKey == kVkMenu || virtualKey == 0x79 /* F10 */;
  if (system) return press ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  return press ? WM_KEYDOWN : WM_KEYUP;
}

}  // namespace Forms::X11
