// From the few header fields that size the pixels: a TGA's type (8 and up
// are run-length coded) and bits a pixel (or a colour map's index) at bytes
// 2 and 16 of its 18-byte header, its pixels after it; a BMP's offset of its
// pixels at byte 10 of its 14-byte file header, and its bits a pixel at
// byte 24 in the oldest, 12-byte information header after it, at byte 28 in
// the later ones.
#include "tools/shapes/picture_bytes.h"

namespace ShapesTool {

namespace {

constexpr uint64_t kTgaHeader = 18, kBmpHeaders = 14 + 12;

unsigned Byte(const uint8_t* data, size_t size, size_t at) { return at < size ? data[at] : 0; }

}  // namespace

uint64_t LeastTgaBytes(const uint8_t* data, size_t size, uint64_t width, uint64_t height) {
  const uint64_t pixel_bytes = (Byte(data, size, 16) + 7) / 8;
  const uint64_t pixels = width * height;
  const bool run_length = Byte(data, size, 2) >= 8;
  return kTgaHeader + (run_length ? (pixels + 127) / 128 * (1 + pixel_bytes) : pixels * pixel_bytes);
}

uint64_t LeastBmpBytes(const uint8_t* data, size_t size, uint64_t width, uint64_t height) {
  uint64_t offset = 0;  // where the pixels start
  for (size_t k = 0; k < 4; ++k) offset |= uint64_t{Byte(data, size, 10 + k)} << (8 * k);
  const unsigned header = Byte(data, size, 14) | Byte(data, size, 15) << 8;
  const size_t bits_at = header == 12 ? 24 : 28;
  const uint64_t bits = Byte(data, size, bits_at) | Byte(data, size, bits_at + 1) << 8;
  const uint64_t row = (width * bits + 31) / 32 * 4;
  // The last row's padding may be missing.
  const uint64_t start = offset > kBmpHeaders ? offset : kBmpHeaders;
  return height == 0 ? start : start + (height - 1) * row + (width * bits + 7) / 8;
}

}  // namespace ShapesTool
