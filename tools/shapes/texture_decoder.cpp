// Decoding through stb_image (Debian's libstb-dev, built in
// stb_image_build.cpp with only the formats models ship with), into 8-bit
// RGB whatever the file's own layout (palette, grey, 16 bits, alpha, which
// is dropped: a texture's colour is what the shape takes). The size is read
// from the header first, so a tiny file claiming a huge texture is refused
// before any pixel is allocated. A TGA or BMP too short for its pixels is
// refused first too (picture_bytes.h), and a JPEG with a table the decoder
// cannot hold (jpeg_table_check.h). A picture within the limit that the
// memory cannot hold is reported as memory, not as damage.
#include "tools/shapes/texture_decoder.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#define STBI_NO_STDIO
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
  // Before the decoder reads even the header: it reads the tables there too.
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
  TakeDecoderMemoryFailure();
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &got_width, &got_height, &channels, 3), stbi_image_free);
  if (!pixels && TakeDecoderMemoryFailure()) throw std::bad_alloc();
  // The pixels must be those the header promised, which the limit was checked on.
  if (!pixels || got_width != width || got_height != height) return Damaged(format);
  texture.Width = width;
  texture.Height = height;
  texture.Rgb.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height) * 3);
  return "";
}

}  // namespace ShapesTool
