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

bool DecodePng(const uint8_t* data, size_t size, Texture& texture) {
  if (!LooksLikePng(data, size)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || uint64_t{image.width} * image.height > kMaxTexturePixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  texture.Width = static_cast<int>(image.width);
  texture.Height = static_cast<int>(image.height);
  texture.Rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, texture.Rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    texture = {};
    return false;
  }
  return true;
}

}  // namespace ShapesTool
