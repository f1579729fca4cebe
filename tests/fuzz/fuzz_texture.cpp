// Fuzzes the texture decoder with what a model names or embeds as its
// picture: it refuses or gives a picture whose pixels fill it exactly, within
// the size limit.
//
// libpng refuses a file whose checksums are wrong before our code sees its
// contents, so nearly every mutation would end there. The simplified API the
// decoder uses cannot be told to ignore them; instead this target makes
// them right before decoding (every chunk's CRC, the zlib header's check
// bits and the Adler-32 after the picture's compressed data), as if libpng
// ignored them. The program itself checks them as libpng does.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/shapes/png_texture.h"

namespace {

// The mending is left out of the coverage the fuzzer steers by: its
// branches are no part of what is fuzzed.
#define DRELM_NOT_FUZZED __attribute__((no_sanitize("coverage")))

// Past this much picture data the Adler-32 is left as it is: no texture of
// a fuzz input's size holds more, and a run should stay short.
constexpr size_t kMaxInflated = size_t{1} << 22;

uint32_t Get32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The zlib stream the IDAT chunks hold between them, with the check bits of
// its header and the Adler-32 after its data made right; each byte is
// written back where it came from.
DRELM_NOT_FUZZED void FixPictureData(std::vector<uint8_t>& png, const std::vector<size_t>& idat_bytes) {
  if (idat_bytes.size() < 6) return;
  auto at = [&](size_t k) -> uint8_t& { return png[idat_bytes[k]]; };
  at(1) = static_cast<uint8_t>(at(1) & 0xE0);
  at(1) = static_cast<uint8_t>(at(1) + (31 - (at(0) * 256u + at(1)) % 31) % 31);
  std::vector<uint8_t> stream;
  for (size_t k = 2; k < idat_bytes.size(); ++k) stream.push_back(at(k));
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return;  // raw deflate: the header is done
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream.size());
  std::vector<uint8_t> out(1 << 16);
  uLong adler = adler32(0, nullptr, 0);
  size_t inflated = 0;
  int result = Z_OK;
  while (result == Z_OK && inflated <= kMaxInflated) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    result = inflate(&z, Z_NO_FLUSH);
    const size_t got = out.size() - z.avail_out;
    adler = adler32(adler, out.data(), static_cast<uInt>(got));
    inflated += got;
  }
  const size_t end = 2 + stream.size() - z.avail_in;  // just past the compressed data
  inflateEnd(&z);
  if (result != Z_STREAM_END || end + 4 > idat_bytes.size()) return;
  uint8_t check[4];
  Put32(check, static_cast<uint32_t>(adler));
  for (size_t k = 0; k < 4; ++k) at(end + k) = check[k];
}

// The input with its checksums made right.
DRELM_NOT_FUZZED std::vector<uint8_t> WithChecksums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> png(data, data + size);
  std::vector<size_t> chunks, idat_bytes;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = Get32(&png[at]);
    if (length > png.size() - at - 12) break;
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
      for (size_t k = 0; k < length; ++k) idat_bytes.push_back(at + 8 + k);
    chunks.push_back(at);
    at += 12 + size_t{length};
  }
  FixPictureData(png, idat_bytes);
  for (size_t at : chunks) {
    const uint32_t length = Get32(&png[at]);
    Put32(&png[at + 8 + length], static_cast<uint32_t>(crc32(0, &png[at + 4], length + 4)));
  }
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> png = WithChecksums(data, size);
  ShapesTool::Texture texture;
  if (!ShapesTool::DecodePng(png.data(), png.size(), texture).empty()) return 0;
  const uint64_t pixels = uint64_t(texture.Width) * uint64_t(texture.Height);
  if (texture.Width <= 0 || texture.Height <= 0 || pixels > ShapesTool::kMaxTexturePixels) std::abort();
  if (texture.Rgb.size() != pixels * 3) std::abort();
  texture.At(0.5, 0.5);
  return 0;
}
