// Decoding through libpng's simplified API into 8-bit RGB, whatever the
// file's own format; the size is checked from the header before any pixels
// are allocated, so a tiny file claiming a huge texture is refused.
#include "tools/shapes/png_texture.h"

#include <png.h>

#include <cstring>

namespace ShapesTool {

bool LooksLikePng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

std::string TooLargeTexture(uint64_t width, uint64_t height) {
  return "is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
         std::to_string(kMaxTexturePixels) + " are read)";
}

std::string DecodePng(const uint8_t* data, size_t size, Texture& texture) {
  if (!LooksLikePng(data, size)) return "is not a PNG picture";
  const std::string damaged = "is a damaged PNG picture";
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return damaged;
  if (image.width == 0 || image.height == 0) {
    png_image_free(&image);
    return damaged;
  }
  if (uint64_t{image.width} * image.height > kMaxTexturePixels) {
    png_image_free(&image);
    return TooLargeTexture(image.width, image.height);
  }
  image.format = PNG_FORMAT_RGB;
  texture.Width = static_cast<int>(image.width);
  texture.Height = static_cast<int>(image.height);
  texture.Rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, texture.Rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    texture = {};
    return damaged;
  }
  return "";
}

}  // namespace ShapesTool
