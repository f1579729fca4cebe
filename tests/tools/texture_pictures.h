// Small pictures for the tests of models' textures, as the bytes of a file
// in each format the texture decoder reads, written without it: PNG through
// libpng, JPEG through stb_image_write, TGA and BMP laid out by hand; and a
// model of many materials to wear them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TexturePictures {

// width x height pixels, rgb top row first (R, G, B each), in format "png",
// "jpg" (at full quality: within a few levels of rgb), "tga" or "bmp" (both
// stored bottom row first, as those files usually are).
std::string Picture(const std::string& format, int width, int height, const std::vector<uint8_t>& rgb);

// 2 x 1 pixels: yellow on the left, blue on the right.
extern const std::vector<uint8_t> kHalves;

// A PNG of width x height pixels as far as its reader looks before it takes
// the pixels: the header and an empty first block of them, since a texture
// this large is refused from its header.
std::string PngHeader(uint32_t width, uint32_t height);

// A PNG of width x height pixels all of one colour, compressed row by row,
// so that one of hundreds of megabytes of pixels costs no such memory here.
std::string SolidPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

// A PNG chunk of this type and data, with its length and checksum.
std::string PngChunk(const std::string& type_and_data);

// The 18 bytes of a TGA's header claiming width x height pixels of RGB,
// with no pixels after it.
std::string TgaHeader(uint16_t width, uint16_t height);

// An OBJ of a row of squares, square k in the material "m<k>" of the
// library named, all mapped to the middle of their textures.
std::string SquaresObj(int squares, const std::string& library);

}  // namespace TexturePictures
