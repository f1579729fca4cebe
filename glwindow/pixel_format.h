// The pixel-format request every GL window makes, and the palette a
// palette-based format gets. Shared by the WGL and GLX context code.
#pragma once
#include <cstdint>
#include <vector>

namespace CgWindow {

constexpr uint32_t kPfdDoubleBuffer = 0x01;
constexpr uint32_t kPfdDrawToWindow = 0x04;
constexpr uint32_t kPfdSupportOpenGL = 0x20;
constexpr uint8_t kPfdTypeRgba = 0;
constexpr uint8_t kPfdTypeColorIndex = 1;

struct TPixelFormatRequest {
  uint32_t Flags;
  uint8_t PixelType;
  uint8_t ColorBits = 24;
  uint8_t DepthBits = 24;
  uint8_t StencilBits = 8;
};

// The request from GLDoubleBuffer and GLColorIndex; both are set back to
// their initial values (true, false), so a change applies to one setup only.
TPixelFormatRequest TakePixelFormatRequest();
// The same request without setting anything back: for a window system that
// must pick the format before the window exists (GLX fixes a window's visual
// when it is made), ahead of the setup that takes it.
TPixelFormatRequest PeekPixelFormatRequest();

struct TPaletteEntry {
  uint8_t Red, Green, Blue, Flags;
};

struct TChannelLayout {
  uint8_t RedBits, RedShift, GreenBits, GreenShift, BlueBits, BlueShift;
};

// The 2^colorBits entries of a palette-based format: each channel's field of
// the index scaled to 0..255. Builds none (false) for 16 colour bits or more,
// whose 65536 entries do not fit the palette's 16-bit count, or for a channel
// of no bits (or more than 8), where the formula has nothing to scale.
bool BuildPalette(uint8_t colorBits, const TChannelLayout& layout, std::vector<TPaletteEntry>& entries);

}  // namespace CgWindow
