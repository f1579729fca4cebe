// The least a TGA or BMP file must hold for the pixels its header claims.
// The texture decoder reads these two formats on past the end of a file cut
// short (with zeros, and slowly for a header claiming millions of pixels
// on a few bytes), so such a file is refused as damaged before it is
// decoded. PNG and JPEG need no such check here: they end with their
// compressed data, which the decoder checks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ShapesTool {

// For a file the decoder takes as a TGA or as a BMP of width x height
// pixels: a lower bound on its length in bytes (run-length packets of 128
// pixels at best for a TGA; for a BMP, rows padded to four bytes from where
// its header says they start).
uint64_t LeastTgaBytes(const uint8_t* data, size_t size, uint64_t width, uint64_t height);
uint64_t LeastBmpBytes(const uint8_t* data, size_t size, uint64_t width, uint64_t height);

}  // namespace ShapesTool
