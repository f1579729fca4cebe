// The request is one-shot: taking it resets double buffering and colour index
// to their defaults, so a setting made for one window does not leak into the
// next. A palette's levels are each channel's field spread over 0..255, for
// at most 15 colour bits, since the palette's count is 16 bits.
#include "glwindow/pixel_format.h"

#include "glwindow/cgwindow.h"

namespace CgWindow {

bool GLDoubleBuffer = true;
bool GLColorIndex = false;

TPixelFormatRequest PeekPixelFormatRequest() {
  TPixelFormatRequest request{};
  request.Flags = kPfdDrawToWindow | kPfdSupportOpenGL | (GLDoubleBuffer ? kPfdDoubleBuffer : 0);
  request.PixelType = GLColorIndex ? kPfdTypeColorIndex : kPfdTypeRgba;
  return request;
}

TPixelFormatRequest TakePixelFormatRequest() {
  TPixelFormatRequest request = PeekPixelFormatRequest();
  GLDoubleBuffer = true;
  GLColorIndex = false;
  return request;
}

namespace {
uint8_t Level(uint32_t index, uint8_t bits, uint8_t shift) {
  uint32_t mask = (1u << bits) - 1u;  // an 8-bit value: 255 for a channel of 8 bits
  uint32_t field = shift < 32 ? (index >> shift) & mask : 0;
  return static_cast<uint8_t>(field * 255u / mask);
}
}  // namespace

bool BuildPalette(uint8_t colorBits, const TChannelLayout& c, std::vector<TPaletteEntry>& entries) {
  entries.clear();
  // 2^16 entries or more do not fit the palette's 16-bit count.
  if (colorBits >= 16 || c.RedBits == 0 || c.GreenBits == 0 || c.BlueBits == 0) return false;
  if (c.RedBits > 8 || c.GreenBits > 8 || c.BlueBits > 8) return false;
  uint32_t n = 1u << colorBits;
  entries.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    entries[i] = {Level(i, c.RedBits, c.RedShift), Level(i, c.GreenBits, c.GreenShift),
                  Level(i, c.BlueBits, c.BlueShift), 0};
  return true;
}

}  // namespace CgWindow
