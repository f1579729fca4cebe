// Decoding of the program's pictures as they are stored for Windows: a
// bitmap file (.bmp) and an icon file (.ico), into 32-bit ARGB pixels, top
// row first. Uncompressed bitmaps of 1, 4, 8, 24 and 32 bits per pixel, bottom-up
// or top-down; in an icon the first image, with its transparency mask.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Forms {

struct TPicture {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB
  bool Empty() const { return Pixels.empty(); }
};

// An empty picture for data it cannot read.
TPicture DecodeBitmapFile(std::span<const uint8_t> data);
TPicture DecodeIconFile(std::span<const uint8_t> data);

}  // namespace Forms
