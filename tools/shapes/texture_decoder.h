// Textures of models decoded into RGB: the picture formats models ship with
// (PNG, JPEG, TGA and BMP), whether the model embeds the file or names one
// beside it. A texture in another format, damaged or too large gets its
// material's colour instead, with a note.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/shapes/mesh_model.h"

namespace ShapesTool {

// A texture beyond this would only cost memory (a colour is looked up at
// 360 points); a damaged file claiming a huge size is refused.
constexpr uint64_t kMaxTexturePixels = uint64_t{1} << 26;

// An empty string when the bytes were decoded into texture, else why not,
// to follow the texture's name in a note: "is not a picture Drelm reads
// (...)", "is a damaged PNG picture" (or JPEG, TGA, BMP; a file cut short
// among them), or "is too large (...)" for a picture of more than
// max_pixels, which is refused from its header before any pixel is decoded.
// The fuzz tests ask for fewer pixels, to spend their time on the formats
// rather than on large pictures. Memory the system refuses while a picture
// within the limit is decoded is no damage of the picture's: it throws
// std::bad_alloc, as any other allocation, for the caller to name.
std::string DecodeTexture(const uint8_t* data, size_t size, Texture& texture,
                          uint64_t max_pixels = kMaxTexturePixels);

// "is too large (W x H pixels; at most max_pixels are read)".
std::string TooLargeTexture(uint64_t width, uint64_t height, uint64_t max_pixels = kMaxTexturePixels);

// Between the decoder's two files: true once since the last call when the
// system refused the decoder memory (stb_image_build.cpp).
bool TakeDecoderMemoryFailure();

}  // namespace ShapesTool
