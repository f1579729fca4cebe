// Decoding through stb_image (Debian's libstb-dev), built here with only the
// formats models ship with, into 8-bit RGB whatever the file's own layout
// (palette, grey, 16 bits, alpha, which is dropped: a texture's colour is
// what the shape takes). The size is read from the header first, so a tiny
// file claiming a huge texture is refused before any pixel is allocated; and
// every allocation the decoder makes is bounded by what the largest texture
// it takes can need, so a file whose compressed data claims more (a PNG
// inflating to gigabytes) fails as damaged instead of taking the memory.
// Memory comes zeroed: a file cut short in its pixels (TGA and BMP read on
// with what is there) gives black for what is missing, the same every time.
#include "tools/shapes/texture_decoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// 16-bit RGBA is the most a picture needs per pixel while it is decoded,
// and a progressive JPEG's coefficients of three channels no more; the rest
// is rows' filter bytes and tables.
constexpr size_t kMaxAllocation = size_t{ShapesTool::kMaxTexturePixels} * 9 + (size_t{1} << 20);

void* DecoderAlloc(size_t size) { return size > kMaxAllocation ? nullptr : std::calloc(1, size); }
void* DecoderRealloc(void* block, size_t size) { return size > kMaxAllocation ? nullptr : std::realloc(block, size); }

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_MALLOC(size) DecoderAlloc(size)
#define STBI_REALLOC(block, size) DecoderRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb/stb_image.h>

#include "tools/shapes/jpeg_table_check.h"
#include "tools/shapes/picture_bytes.h"

namespace ShapesTool {

namespace {

const char kNotAPicture[] = "is not a picture Drelm reads (PNG, JPEG, TGA or BMP)";

// The format a file's first bytes name; TGA has no such mark, so a picture
// the decoder takes without one of these is a TGA.
const char* Signature(const uint8_t* data, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return "PNG";
  if (StartsLikeJpeg(data, size)) return "JPEG";
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return "BMP";
  return nullptr;
}

std::string Damaged(const char* format) { return std::string("is a damaged ") + format + " picture"; }

}  // namespace

std::string TooLargeTexture(uint64_t width, uint64_t height, uint64_t max_pixels) {
  return "is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
         std::to_string(max_pixels) + " are read)";
}

std::string DecodeTexture(const uint8_t* data, size_t size, Texture& texture, uint64_t max_pixels) {
  texture = {};
  const char* format = Signature(data, size);
  if (size > INT_MAX)  // the decoder counts bytes in an int; no texture within the limit is this long
    return "is too large (" + std::to_string(size) + " bytes; at most " + std::to_string(INT_MAX) + " are read)";
  const int length = static_cast<int>(size);
  if (StartsLikeJpeg(data, size) && !JpegTablesFit(data, size)) return Damaged(format);
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return format ? Damaged(format) : kNotAPicture;
  if (!format) format = "TGA";
  if (width <= 0 || height <= 0) return Damaged(format);
  if (uint64_t(width) * uint64_t(height) > max_pixels) return TooLargeTexture(width, height, max_pixels);
  const std::string_view kind = format;
  if ((kind == "TGA" && size < LeastTgaBytes(data, size, width, height)) ||
      (kind == "BMP" && size < LeastBmpBytes(data, size, width, height)))
    return Damaged(format);  // cut short
  int got_width = 0, got_height = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &got_width, &got_height, &channels, 3), stbi_image_free);
  // The pixels must be those the header promised, which the limit was checked on.
  if (!pixels || got_width != width || got_height != height) return Damaged(format);
  texture.Width = width;
  texture.Height = height;
  texture.Rgb.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height) * 3);
  return "";
}

}  // namespace ShapesTool
