// Window properties the window manager reads, and colours, shared by the
// form windows and the boxes. X11 code only.
#pragma once
#include "forms/forms.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/form_definition.h"

namespace Forms::X11 {

void SetTitle(Window window, const std::string& title);
// WM_CLASS: instance and class both the given name, so that both
// `xdotool search --classname` and `--class` find it.
void SetClass(Window window, const char* name);
// WM_DELETE_WINDOW, the pid and the client machine.
void SetProtocols(Window window);
// Where the window wants to be, and whether the user may resize it.
void SetSizeHints(Window window, int x, int y, int width, int height, bool fixedSize);
// Adds a largest size to the window's size hints (keeping a smaller one).
void SetMaxSizeHint(Window window, int width, int height);
// Motif hints: decorations (border, title, menu, minimise, maximise) and
// the functions the window manager offers.
void SetDecorations(Window window, TBorderStyle style);
// _NET_WM_STATE before the window is mapped.
void SetInitialStates(Window window, const std::vector<Atom>& states);
void SetDialogType(Window window);
// _NET_WM_ICON from 32-bit ARGB pixels, top row first.
void SetIcon(Window window, int width, int height, const std::vector<uint32_t>& argb);

// The pixel of a colour (system colours in the classic Windows scheme) in a
// colormap of the default screen.
unsigned long PixelOf(TColor color, Colormap colormap);
unsigned long PixelOfRgb(uint8_t r, uint8_t g, uint8_t b, Colormap colormap);

}  // namespace Forms::X11
