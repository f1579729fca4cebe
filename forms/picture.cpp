// Decoding by hand, with every offset, size and count checked against the
// data before it is read, so a damaged or hostile file gives an empty picture
// rather than a read out of bounds; 32-bit pixels with no alpha at all are
// opaque, and an icon's AND mask clears the pixels it marks.
#include "forms/picture.h"

#include <algorithm>

namespace Forms {

namespace {

uint32_t U32(std::span<const uint8_t> d, size_t at) {
  return at + 4 <= d.size() ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24 : 0;
}
uint16_t U16(std::span<const uint8_t> d, size_t at) {
  return at + 2 <= d.size() ? static_cast<uint16_t>(d[at] | d[at + 1] << 8) : 0;
}

// A DIB: the info header at dib[0], the palette after it, the pixels at
// bitsAt. In an icon the height counts the colour rows and the mask rows.
TPicture DecodeDib(std::span<const uint8_t> dib, size_t bitsAt, bool icon) {
  TPicture pic;
  uint32_t headerSize = U32(dib, 0);
  if (headerSize < 40) return pic;
  auto width = static_cast<int32_t>(U32(dib, 4));
  auto height = static_cast<int32_t>(U32(dib, 8));
  uint16_t bpp = U16(dib, 14);
  uint32_t compression = U32(dib, 16);
  uint32_t used = U32(dib, 32);
  // BI_RGB only, and BI_BITFIELDS for 32 bits in the usual order.
  if (compression != 0 && !(compression == 3 && bpp == 32)) return pic;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return pic;
  bool topDown = height < 0;
  int64_t rows = topDown ? -int64_t(height) : height;
  if (icon) rows /= 2;
  if (width <= 0 || rows <= 0 || width > 16384 || rows > 16384) return pic;
  size_t colours = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
  size_t paletteAt = headerSize + (compression == 3 ? 12 : 0);
  if (paletteAt + colours * 4 > dib.size()) return pic;
  if (bitsAt == 0) bitsAt = paletteAt + colours * 4;
  size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
  size_t maskStride = (size_t(width) + 31) / 32 * 4;
  size_t need = bitsAt + stride * size_t(rows) + (icon ? maskStride * size_t(rows) : 0);
  if (need > dib.size()) return pic;

  pic.Width = width;
  pic.Height = static_cast<int>(rows);
  pic.Pixels.resize(size_t(width) * size_t(rows));
  bool anyAlpha = false;
  for (int64_t y = 0; y < rows; ++y) {
    size_t row = bitsAt + stride * size_t(topDown ? y : rows - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      if (bpp <= 8) {
        size_t bit = size_t(x) * bpp;
        unsigned index = (dib[row + bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        argb = index < colours ? 0xFF000000u | (U32(dib, paletteAt + index * 4) & 0xFFFFFFu) : 0xFF000000u;
      } else if (bpp == 24) {
        size_t p = row + size_t(x) * 3;
        argb = 0xFF000000u | uint32_t(dib[p + 2]) << 16 | uint32_t(dib[p + 1]) << 8 | dib[p];
      } else {
        argb = U32(dib, row + size_t(x) * 4);
        anyAlpha |= (argb >> 24) != 0;
      }
      pic.Pixels[size_t(y) * size_t(width) + size_t(x)] = argb;
    }
  }
  // 32-bit pixels without any alpha are opaque.
  if (bpp == 32 && !anyAlpha)
    for (uint32_t& p : pic.Pixels) p |= 0xFF000000u;
  if (icon && !(bpp == 32 && anyAlpha)) {
    size_t maskAt = bitsAt + stride * size_t(rows);
    for (int64_t y = 0; y < rows; ++y) {
      size_t row = maskAt + maskStride * size_t(topDown ? y : rows - 1 - y);
      for (int x = 0; x < width; ++x)
        if ((dib[row + size_t(x) / 8] >> (7 - x % 8)) & 1) pic.Pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
    }
  }
  return pic;
}

}  // namespace

TPicture DecodeBitmapFile(std::span<const uint8_t> data) {
  if (data.size() < 14 + 40 || data[0] != 'B' || data[1] != 'M') return {};
  uint32_t bitsAt = U32(data, 10);
  if (bitsAt < 14 || bitsAt >= data.size()) return {};
  return DecodeDib(data.subspan(14), bitsAt - 14, false);
}

TPicture DecodeIconFile(std::span<const uint8_t> data) {
  // ICONDIR: reserved 0, type 1, count; then 16-byte entries.
  if (data.size() < 6 + 16 || U16(data, 0) != 0 || U16(data, 2) != 1 || U16(data, 4) == 0) return {};
  uint32_t size = U32(data, 6 + 8), offset = U32(data, 6 + 12);
  if (offset >= data.size() || size > data.size() - offset) return {};
  return DecodeDib(data.subspan(offset, size), 0, true);
}

namespace {

// Along one axis: new pixel d of n covers old pixels [d * from, (d + 1) * from)
// in units of 1 / n of an old pixel, and old pixel s spans [s * n, (s + 1) * n).
// Each tap is an old pixel and its overlap; a new pixel's taps add up to from.
struct TTap {
  int Source;
  int64_t Weight;
};
std::vector<std::vector<TTap>> Taps(int from, int to) {
  std::vector<std::vector<TTap>> taps(static_cast<size_t>(to));
  for (int d = 0; d < to; ++d) {
    int64_t begin = int64_t(d) * from, end = begin + from;
    for (int64_t s = begin / to; s < from && s * to < end; ++s) {
      int64_t overlap = std::min(end, (s + 1) * to) - std::max(begin, s * to);
      if (overlap > 0) taps[size_t(d)].push_back({static_cast<int>(s), overlap});
    }
  }
  return taps;
}

}  // namespace

TPicture ScalePicture(const TPicture& picture, int width, int height) {
  if (width <= 0 || height <= 0 || picture.Empty()) return {};
  if (width == picture.Width && height == picture.Height) return picture;
  auto across = Taps(picture.Width, width), down = Taps(picture.Height, height);
  int64_t total = int64_t(picture.Width) * picture.Height;
  TPicture scaled{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int64_t sum[4] = {};
      for (const TTap& v : down[size_t(y)])
        for (const TTap& h : across[size_t(x)]) {
          uint32_t p = picture.Pixels[size_t(v.Source) * size_t(picture.Width) + size_t(h.Source)];
          for (int c = 0; c < 4; ++c) sum[c] += int64_t(p >> (8 * c) & 0xFF) * v.Weight * h.Weight;
        }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= uint32_t((sum[c] + total / 2) / total) << (8 * c);
      scaled.Pixels[size_t(y) * size_t(width) + size_t(x)] = out;
    }
  return scaled;
}

}  // namespace Forms
