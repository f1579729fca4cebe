// Fonts are found by family and pixel size through fontconfig, a Courier
// request becoming the system's monospace; fonts and colours are cached, as
// the handful the scheme uses are asked for every paint. The edges follow the
// classic light-from-the-top-left bevel of the Windows controls. A text
// with bytes that start no character is measured and drawn with U+FFFD in
// their place, checked first so that valid text is passed on untouched.
#include "forms/x11_display.h"
#include "forms/x11_text.h"

#include <cstring>
#include <map>
#include <string>

#include "forms/dpi_scale.h"
#include "forms/x11_props.h"

namespace Forms::X11 {

namespace {

// The fontconfig pattern names a family and a pixel size: the definitions'
// negative heights are character heights in pixels, as on Windows.
TFont Load(const std::string& pattern) {
  TFont font;
  font.Font = XftFontOpenName(Dpy(), ScreenNumber(), pattern.c_str());
  if (font.Font) {
    font.Ascent = font.Font->ascent;
    font.Descent = font.Font->descent;
  }
  return font;
}

std::string Pattern(const char* family, int pixels) {
  return std::string(family) + ":pixelsize=" + std::to_string(pixels) + ":antialias=true";
}

// One colour per pixel value, allocated once: the scheme has a handful.
const XftColor& ColorOf(unsigned long pixel) {
  static std::map<unsigned long, XftColor> colors;
  auto it = colors.find(pixel);
  if (it != colors.end()) return it->second;
  Colormap cm = DefaultColormap(Dpy(), ScreenNumber());
  XColor xc{};
  xc.pixel = pixel;
  XQueryColor(Dpy(), cm, &xc);
  XRenderColor rc{xc.red, xc.green, xc.blue, 0xFFFF};
  XftColor color{};
  XftColorAllocValue(Dpy(), DefaultVisual(Dpy(), ScreenNumber()), cm, &rc, &color);
  return colors.emplace(pixel, color).first->second;
}

// The length of the character at the start of text, 0 when its first byte
// starts none. Fontconfig's decoder is the one Xft reads with; it also takes
// what UTF-8 forbids (longer forms than needed, surrogates, code points past
// U+10FFFF), which stand for no character either.
size_t CharacterLength(std::string_view text) {
  FcChar32 c = 0;
  int n = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data()), &c, static_cast<int>(text.size()));
  static constexpr FcChar32 kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (n <= 0 || n > 4 || c < kShortest[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return static_cast<size_t>(n);
}

bool AllCharacters(std::string_view text) {
  for (size_t n; !text.empty(); text.remove_prefix(n))
    if ((n = CharacterLength(text)) == 0) return false;
  return true;
}

}  // namespace

std::string ShowableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    size_t n = CharacterLength(text);
    if (n == 0) {
      shown += "\xEF\xBF\xBD";
      n = 1;
    } else {
      shown.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return shown;
}

int TFont::Width(std::string_view text) const {
  if (!Font || text.empty()) return 0;
  if (!AllCharacters(text)) return Width(ShowableText(text));
  XGlyphInfo extents{};
  XftTextExtentsUtf8(Dpy(), Font, reinterpret_cast<const FcChar8*>(text.data()), static_cast<int>(text.size()),
                     &extents);
  return extents.xOff;
}

const TFont& UiFont() {
  static TFont font = Load(Pattern("sans-serif", ScaleToDpi(11, Dpi())));
  return font;
}

const TFont& FontFor(const TFontDefinition& definition) {
  static std::map<std::string, TFont> fonts;
  std::string key = std::string(definition.Name) + "/" + std::to_string(definition.Height);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  int px = definition.Height < 0 ? -definition.Height : definition.Height;
  bool mono = std::strstr(definition.Name, "Courier") != nullptr;
  TFont font = Load(Pattern(mono ? "monospace" : "sans-serif", px) + (mono ? ":spacing=mono" : ""));
  return fonts.emplace(key, font).first->second;
}

void DrawText(Drawable d, GC gc, const TFont& font, int x, int top, std::string_view text) {
  if (!font.Font || text.empty()) return;
  if (!AllCharacters(text)) return DrawText(d, gc, font, x, top, ShowableText(text));
  XGCValues values{};
  XGetGCValues(Dpy(), gc, GCForeground, &values);
  Display* dpy = Dpy();
  XftDraw* draw = XftDrawCreate(dpy, d, DefaultVisual(dpy, ScreenNumber()), DefaultColormap(dpy, ScreenNumber()));
  if (!draw) return;
  XftDrawStringUtf8(draw, &ColorOf(values.foreground), font.Font, x, top + font.Ascent,
                    reinterpret_cast<const FcChar8*>(text.data()), static_cast<int>(text.size()));
  XftDrawDestroy(draw);
}

const TSchemeColors& Scheme() {
  static TSchemeColors colors = [] {
    Colormap cm = DefaultColormap(Dpy(), ScreenNumber());
    return TSchemeColors{
        .Face = PixelOfRgb(212, 208, 200, cm),
        .Highlight = PixelOfRgb(255, 255, 255, cm),
        .Light = PixelOfRgb(212, 208, 200, cm),
        .Shadow = PixelOfRgb(128, 128, 128, cm),
        .DarkShadow = PixelOfRgb(64, 64, 64, cm),
        .Window = PixelOfRgb(255, 255, 255, cm),
        .Text = PixelOfRgb(0, 0, 0, cm),
        .Selection = PixelOfRgb(10, 36, 106, cm),
        .SelectionText = PixelOfRgb(255, 255, 255, cm),
        .ErrorRed = PixelOfRgb(255, 0, 0, cm),
    };
  }();
  return colors;
}

namespace {
void Line(Drawable d, GC gc, unsigned long pixel, int x1, int y1, int x2, int y2) {
  XSetForeground(Dpy(), gc, pixel);
  XDrawLine(Dpy(), d, gc, x1, y1, x2, y2);
}
}  // namespace

void DrawRaisedEdge(Drawable d, GC gc, int x, int y, int w, int h, bool pressed) {
  const TSchemeColors& c = Scheme();
  int r = x + w - 1, b = y + h - 1;
  if (pressed) {
    Line(d, gc, c.DarkShadow, x, y, r, y);
    Line(d, gc, c.DarkShadow, x, y, x, b);
    Line(d, gc, c.Shadow, x + 1, y + 1, r - 1, y + 1);
    Line(d, gc, c.Shadow, x + 1, y + 1, x + 1, b - 1);
    Line(d, gc, c.Highlight, x, b, r, b);
    Line(d, gc, c.Highlight, r, y, r, b);
    return;
  }
  Line(d, gc, c.Highlight, x, y, r - 1, y);
  Line(d, gc, c.Highlight, x, y, x, b - 1);
  Line(d, gc, c.DarkShadow, x, b, r, b);
  Line(d, gc, c.DarkShadow, r, y, r, b);
  Line(d, gc, c.Shadow, x + 1, b - 1, r - 1, b - 1);
  Line(d, gc, c.Shadow, r - 1, y + 1, r - 1, b - 1);
}

void DrawSunkenEdge(Drawable d, GC gc, int x, int y, int w, int h) {
  const TSchemeColors& c = Scheme();
  int r = x + w - 1, b = y + h - 1;
  Line(d, gc, c.Shadow, x, y, r - 1, y);
  Line(d, gc, c.Shadow, x, y, x, b - 1);
  Line(d, gc, c.DarkShadow, x + 1, y + 1, r - 2, y + 1);
  Line(d, gc, c.DarkShadow, x + 1, y + 1, x + 1, b - 2);
  Line(d, gc, c.Highlight, x, b, r, b);
  Line(d, gc, c.Highlight, r, y, r, b);
  Line(d, gc, c.Light, x + 1, b - 1, r - 1, b - 1);
  Line(d, gc, c.Light, r - 1, y + 1, r - 1, b - 1);
}

void DrawButton(Drawable d, GC gc, int x, int y, int w, int h, std::string_view caption, bool pressed, bool focused) {
  const TSchemeColors& c = Scheme();
  Display* dpy = Dpy();
  XSetForeground(dpy, gc, c.Face);
  XFillRectangle(dpy, d, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (focused) {
    XSetForeground(dpy, gc, c.Text);
    XDrawRectangle(dpy, d, gc, x, y, static_cast<unsigned>(w - 1), static_cast<unsigned>(h - 1));
    DrawRaisedEdge(d, gc, x + 1, y + 1, w - 2, h - 2, pressed);
  } else {
    DrawRaisedEdge(d, gc, x, y, w, h, pressed);
  }
  const TFont& font = UiFont();
  int shift = pressed ? 1 : 0;
  int tx = x + (w - font.Width(caption)) / 2 + shift;
  int ty = y + (h - font.Height()) / 2 + shift;
  XSetForeground(dpy, gc, c.Text);
  DrawText(d, gc, font, tx, ty, caption);
  if (focused) {
    static const char dash[] = {1, 1};
    XSetDashes(dpy, gc, 0, dash, 2);
    XSetLineAttributes(dpy, gc, 1, LineOnOffDash, CapButt, JoinMiter);
    XDrawRectangle(dpy, d, gc, x + 4, y + 4, static_cast<unsigned>(w - 9), static_cast<unsigned>(h - 9));
    XSetLineAttributes(dpy, gc, 1, LineSolid, CapButt, JoinMiter);
  }
}

}  // namespace Forms::X11
