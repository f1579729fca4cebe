// stb_image's implementation, built once for the texture decoder: the four
// formats models ship with (PNG, JPEG, TGA, BMP), from memory only. Every
// allocation it makes is bounded by what the largest texture the decoder
// takes can need, so a file whose compressed data claims more (a PNG
// inflating to gigabytes) fails as damaged instead of taking the memory; and
// memory comes zeroed, so what a damaged file leaves unwritten is black, the
// same every time. An allocation within that bound which the system refuses
// is no fault of the picture: it is remembered, for the decoder to report
// as memory.
#include <cstdlib>

#include "tools/shapes/texture_decoder.h"

namespace {

// 16-bit RGBA is the most a picture needs per pixel while it is decoded,
// and a progressive JPEG's coefficients of three channels no more; the rest
// is rows' filter bytes and tables.
constexpr size_t kMaxAllocation = size_t{ShapesTool::kMaxTexturePixels} * 9 + (size_t{1} << 20);

bool g_lacked_memory = false;

void* Refused(void* block) {
  if (!block) g_lacked_memory = true;
  return block;
}

void* DecoderAlloc(size_t size) { return size > kMaxAllocation ? nullptr : Refused(std::calloc(1, size)); }
void* DecoderRealloc(void* block, size_t size) {
  return size > kMaxAllocation ? nullptr : Refused(std::realloc(block, size));
}

}  // namespace

bool ShapesTool::TakeDecoderMemoryFailure() {
  const bool lacked = g_lacked_memory;
  g_lacked_memory = false;
  return lacked;
}

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_MALLOC(size) DecoderAlloc(size)
#define STBI_REALLOC(block, size) DecoderRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb/stb_image.h>
