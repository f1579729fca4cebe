// The tests' pictures: each format's own writer where a library has one the
// tests can trust (libpng, stb_image_write for JPEG), the two simple formats
// byte by byte, so that the decoder's reading of their row order and
// channel order is what is tested.
#include "tests/tools/texture_pictures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace TexturePictures {

namespace {

void Little(std::string& out, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) out += char(v >> (8 * k) & 0xFF);
}

std::string BigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }

std::string Png(int width, int height, const std::vector<uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  std::string png(1024 + rgb.size() * 2, '\0');
  png_alloc_size_t size = png.size();
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr));
  png.resize(size);
  return png;
}

std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb) {
  std::string jpeg;
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); };
  EXPECT_TRUE(stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), 100));
  return jpeg;
}

// Uncompressed true colour, blue, green, red, from the bottom row up.
std::string Tga(int width, int height, const std::vector<uint8_t>& rgb) {
  std::string tga = TgaHeader(uint16_t(width), uint16_t(height));
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x)
      for (int c = 2; c >= 0; --c) tga += char(rgb[(size_t(y) * width + x) * 3 + c]);
  return tga;
}

// A Windows bitmap of 24 bits a pixel: blue, green, red, from the bottom
// row up, each row padded to four bytes.
std::string Bmp(int width, int height, const std::vector<uint8_t>& rgb) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  Little(bmp, uint32_t(54 + row * height), 4);
  Little(bmp, 0, 4);
  Little(bmp, 54, 4);   // where the pixels start
  Little(bmp, 40, 4);   // the size of the information header
  Little(bmp, uint32_t(width), 4);
  Little(bmp, uint32_t(height), 4);
  Little(bmp, 1, 2);    // planes
  Little(bmp, 24, 2);   // bits a pixel
  Little(bmp, 0, 4);    // no compression
  Little(bmp, uint32_t(row * height), 4);
  Little(bmp, 2835, 4);
  Little(bmp, 2835, 4);
  Little(bmp, 0, 4);
  Little(bmp, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x)
      for (int c = 2; c >= 0; --c) bmp += char(rgb[(size_t(y) * width + x) * 3 + c]);
    bmp.append(size_t(row - width * 3), '\0');
  }
  return bmp;
}

}  // namespace

const std::vector<uint8_t> kHalves = {255, 255, 0, 0, 0, 255};

std::string Picture(const std::string& format, int width, int height, const std::vector<uint8_t>& rgb) {
  if (format == "png") return Png(width, height, rgb);
  if (format == "jpg") return Jpeg(width, height, rgb);
  if (format == "tga") return Tga(width, height, rgb);
  if (format == "bmp") return Bmp(width, height, rgb);
  ADD_FAILURE() << "no picture format " << format;
  return "";
}

std::string PngHeader(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         PngChunk("IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x02\0\0\0", 5)) +
         PngChunk("IDAT") + PngChunk("IEND");
}

std::string SolidPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
  std::string row(1, '\0');  // no filter
  for (uint32_t x = 0; x < width; ++x) row.append(reinterpret_cast<const char*>(rgb.data()), 3);
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  std::string idat = "IDAT";
  char out[1 << 16];
  for (uint32_t y = 0; y <= height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
    const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      idat.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         PngChunk("IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x02\0\0\0", 5)) + PngChunk(idat) +
         PngChunk("IEND");
}

std::string PngChunk(const std::string& type_and_data) {
  const auto* bytes = reinterpret_cast<const Bytef*>(type_and_data.data());
  return BigEndian(static_cast<uint32_t>(type_and_data.size() - 4)) + type_and_data +
         BigEndian(static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(type_and_data.size()))));
}

std::string TgaHeader(uint16_t width, uint16_t height) {
  std::string tga(2, '\0');  // no identification, no colour map
  tga += '\2';               // uncompressed true colour
  tga.append(9, '\0');       // the colour map's place, the origin
  Little(tga, width, 2);
  Little(tga, height, 2);
  tga += char(24);  // bits a pixel
  tga += '\0';      // no alpha bits, rows from the bottom up
  return tga;
}

std::string SquaresObj(int squares, const std::string& library) {
  std::string obj = "mtllib " + library + "\nvt 0.5 0.5\n";
  for (int k = 0; k <= squares; ++k) obj += "v " + std::to_string(k) + " 0 0\nv " + std::to_string(k) + " 1 0\n";
  for (int k = 0; k < squares; ++k) {
    const int a = 2 * k + 1;
    obj += "usemtl m" + std::to_string(k) + "\nf " + std::to_string(a) + "/1 " + std::to_string(a + 2) + "/1 " +
           std::to_string(a + 3) + "/1 " + std::to_string(a + 1) + "/1\n";
  }
  return obj;
}

}  // namespace TexturePictures
