// Form definitions: the properties, controls and event bindings of a form,
// held as data (resources/) and applied by the framework when the form is
// built. Event handlers are bound by name to the form's published methods.
#pragma once
#include <cstdint>
#include <span>

namespace Forms {

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDesktopCenter };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TFontCharset { fcDefault, fcAnsi };

// An RGB colour (0x00BBGGRR, as Windows stores it) or a system colour.
enum TColor : uint32_t {
  clBlack = 0x000000,
  clWhite = 0xFFFFFF,
  clBtnFace = 0x8000000F,  // the system's face colour of buttons and dialogs
  clWindow = 0x80000005,
  clWindowText = 0x80000008,
};
constexpr bool IsSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

struct TFontDefinition {
  const char* Name;
  int Height;  // negative: character height in pixels at 96 pixels per inch
  TFontCharset Charset = TFontCharset::fcDefault;
};

struct TImageDefinition {
  const char* Name;
  int Left, Top, Width, Height;
  bool Stretch, Center;
  const char* Picture;  // the resource name of the bitmap
};

struct TMemoDefinition {
  const char* Name;
  int Left, Top, Width, Height;
  TFontDefinition Font;
  bool ReadOnly;
  TScrollStyle ScrollBars;
  bool WordWrap;
  int TabOrder;
  std::span<const char* const> Lines;
};

struct TFormDefinition {
  const char* ClassName;  // also the class name of the form's window
  const char* Caption;
  int Left, Top;
  // Either the outer size (border and caption included) or the client area.
  int Width, Height;
  bool SizeIsClientArea;
  TPosition Position;
  // Laid out for the density of the screen it stands on as a design at 96
  // pixels per inch (forms/dpi_scale.h): its client area, its controls and
  // their fonts. Not scaled, its size is in the screen's own pixels.
  bool Scaled = false;
  TBorderStyle BorderStyle;
  TColor Color;
  TFontDefinition Font;
  const char* Icon;  // the resource name of the icon
  bool Visible;
  // Names of published methods, or nullptr.
  const char* OnCreate;
  const char* OnResize;
  const char* OnDestroy;
  const char* OnClick;
  std::span<const TImageDefinition> Images;
  std::span<const TMemoDefinition> Memos;
};

}  // namespace Forms
