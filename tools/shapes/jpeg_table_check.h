// A check run on a JPEG before the texture decoder reads it. The decoder
// Debian ships (stb_image) writes a Huffman table of more than 256 codes
// past the end of its arrays; such a table is damaged anyway (a table holds
// one code per byte value at most), so a file that defines one is refused
// before the decoder sees it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ShapesTool {

// True when the bytes start as a JPEG does to the decoder: its start mark,
// 0xFF 0xD8, after any number of 0xFF fill bytes.
bool StartsLikeJpeg(const uint8_t* data, size_t size);

// False when a Huffman table the decoder could read from this JPEG holds
// more than 256 codes. Its segments are walked as the decoder walks them
// (by their lengths, past padding, and past the coded data after each
// scan's header to the next mark), up to the end of the image.
bool JpegTablesFit(const uint8_t* data, size_t size);

}  // namespace ShapesTool
