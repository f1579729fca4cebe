// Decoding of the program's pictures as they are stored for Windows: a
// bitmap file (.bmp) and an icon file (.ico), into 32-bit ARGB pixels, top
// row first. Uncompressed bitmaps of 1, 4, 8, 24 and 32 bits per pixel, bottom-up
// or top-down; in an icon the first image, with its transparency mask. And
// the picture at another size, for a form laid out at another density.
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

// The picture resampled to width x height: each new pixel the average of the
// old ones under it, weighted by how much of each it covers (at twice the
// size every pixel becomes a square of four, at one and a half a sharp
// blend). The same size gives the same pixels; no size, an empty picture.
TPicture ScalePicture(const TPicture& picture, int width, int height);

}  // namespace Forms
