// Text, drawn with Xft from fonts fontconfig finds (antialiased, any
// character UTF-8 can spell), and the classic three-dimensional edges of
// buttons, boxes and the memo. X11 code only.
#pragma once
#include "forms/forms.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "forms/form_definition.h"

namespace Forms::X11 {

// Texts are UTF-8 throughout. Xft stops at the first byte that starts no
// character, so a text with one is drawn and measured with each such byte
// shown as U+FFFD, the replacement character, and the rest after it.
std::string ShowableText(std::string_view text);

struct TFont {
  XftFont* Font = nullptr;
  int Ascent = 0, Descent = 0;
  int Height() const { return Ascent + Descent; }
  // The advance of the text in pixels.
  int Width(std::string_view text) const;
};

// The dialogs' font (the forms' "MS Sans Serif", 8 point: a sans serif 11
// pixels high at 96 DPI, scaled to the desktop's Xft.dpi) and the nearest to
// a control's font definition: its pixel height, fixed pitch for Courier.
// Fontconfig always finds some font.
const TFont& UiFont();
const TFont& FontFor(const TFontDefinition& definition);

// Draws in the GC's foreground colour, the text's top at top. The drawable
// has the screen's default visual and colormap.
void DrawText(Drawable d, GC gc, const TFont& font, int x, int top, std::string_view text);

// Colours of the classic scheme in the default colormap.
struct TSchemeColors {
  unsigned long Face, Highlight, Light, Shadow, DarkShadow, Window, Text, Selection, SelectionText, ErrorRed;
};
const TSchemeColors& Scheme();

// A raised edge (buttons, scroll-bar parts) or a sunken one (the memo).
void DrawRaisedEdge(Drawable d, GC gc, int x, int y, int w, int h, bool pressed);
void DrawSunkenEdge(Drawable d, GC gc, int x, int y, int w, int h);
// A push button with its caption centred; focused buttons get the dotted
// focus rectangle and a dark frame.
void DrawButton(Drawable d, GC gc, int x, int y, int w, int h, std::string_view caption, bool pressed, bool focused);

}  // namespace Forms::X11
