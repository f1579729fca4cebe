// X key events in the Win32 numbering of key messages. X11 code only.
#pragma once
#include "forms/forms.h"

#include <X11/Xlib.h>

#include "forms/messages.h"

namespace Forms::X11 {

// The virtual-key code of a key event (0 for keys without one).
unsigned VirtualKey(XKeyEvent& event);
// WM_KEYDOWN or WM_KEYUP, or their system forms while Alt is held (or for
// Alt itself), as Windows sends them.
uint32_t KeyMessage(const XKeyEvent& event, unsigned virtualKey);

}  // namespace Forms::X11
