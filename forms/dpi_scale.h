// Forms are designed at 96 pixels per inch and laid out on screens of other
// densities as a Delphi form with Scaled set is: every edge of a control is
// moved by MulDiv(edge, dpi, 96), so a control's size is the difference of
// its scaled edges and neighbours that touched still touch; the client area
// and font heights are scaled the same way. Shared by the backends; the
// density itself comes from the window system (the monitor's on Windows,
// Xft.dpi on X11).
#pragma once
#include "forms/form_definition.h"
#include "forms/monitors.h"

namespace Forms {

// The density forms are designed at, and the one a screen has when the
// window system says nothing.
constexpr int kDesignDpi = 96;

// number * numerator / denominator through 64 bits, rounded to the nearest
// integer with halves away from zero (so -16.5 gives -17), as Windows'
// MulDiv, which the VCL scales with; -1 for a zero denominator or a result
// that does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// A length or position of the 96-DPI design at dpi.
int ScaleToDpi(int designPixels, int dpi);

// A control's rectangle of the design (left, top, width, height) at dpi:
// its edges scaled, its size what lies between them.
TRect ScaleBounds(int left, int top, int width, int height, int dpi);

// A font of the design at dpi: its height (pixels, negative for the
// character height) scaled, the rest as designed.
TFontDefinition ScaleFont(const TFontDefinition& font, int dpi);

// A density the window system reported, checked: anything below 1 (unset,
// unreadable) gives the design's own.
int UsableDpi(int dpi);

}  // namespace Forms
