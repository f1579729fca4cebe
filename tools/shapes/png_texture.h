// Textures of models decoded with libpng. PNG is the one picture format the
// tools read; a model whose texture is in another format gets its
// material's colour instead, with a note.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tools/shapes/mesh_model.h"

namespace ShapesTool {

bool LooksLikePng(const uint8_t* data, size_t size);

// False when the bytes are not a PNG libpng can read, or the picture is
// larger than kMaxTexturePixels.
bool DecodePng(const uint8_t* data, size_t size, Texture& texture);

// A texture beyond this would only cost memory (a colour is looked up at
// 360 points); a damaged file claiming a huge size is refused.
constexpr uint64_t kMaxTexturePixels = uint64_t{1} << 26;

}  // namespace ShapesTool
