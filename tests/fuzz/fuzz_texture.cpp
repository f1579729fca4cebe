// Fuzzes the texture decoder with what a model names or embeds as its
// picture (PNG, JPEG, TGA, BMP or anything else): it refuses or gives a
// picture whose pixels fill it exactly, within the size limit, and a refusal
// leaves no picture. The decoder reads past the checksums of a PNG, so a
// mutated file reaches its pixels as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/shapes/texture_decoder.h"

namespace {

// Pictures larger than this are refused as too large here: decoding
// millions of pixels a run would only slow the search, through the same
// code as a small picture.
constexpr uint64_t kMaxPixels = uint64_t{1} << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShapesTool::Texture texture;
  if (!ShapesTool::DecodeTexture(data, size, texture, kMaxPixels).empty()) {
    if (texture.Width != 0 || texture.Height != 0 || !texture.Rgb.empty()) std::abort();
    return 0;
  }
  const uint64_t pixels = uint64_t(texture.Width) * uint64_t(texture.Height);
  if (texture.Width <= 0 || texture.Height <= 0 || pixels > kMaxPixels) std::abort();
  if (texture.Rgb.size() != pixels * 3) std::abort();
  texture.At(0.5, 0.5);
  return 0;
}
