// Textures of models decoded with libpng. PNG is the one picture format the
// tools read; a model whose texture is in another format gets its
// material's colour instead, with a note.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/shapes/mesh_model.h"

namespace ShapesTool {

bool LooksLikePng(const uint8_t* data, size_t size);

// A texture beyond this would only cost memory (a colour is looked up at
// 360 points); a damaged file claiming a huge size is refused.
constexpr uint64_t kMaxTexturePixels = uint64_t{1} << 26;

// An empty string when the bytes were decoded into texture, else why not,
// to follow the texture's name in a note: "is not a PNG picture", "is a
// damaged PNG picture", or "is too large (...)" for a picture of more than
// kMaxTexturePixels.
std::string DecodePng(const uint8_t* data, size_t size, Texture& texture);

// "is too large (W x H pixels; at most kMaxTexturePixels are read)".
std::string TooLargeTexture(uint64_t width, uint64_t height);

}  // namespace ShapesTool
