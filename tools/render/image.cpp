// The writers behind each format: libimagequant's palette and dithering for
// the GIF, the 8-bit bitmap and the 16-colour icon, the Windows headers laid
// out byte by byte in little endian, and every bitmap and icon read back
// through the framework's own decoder, so a test of what is written checks
// what the program shows.
#include "tools/render/image.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "forms/picture.h"

namespace RenderTool {

Indexed Quantize(const Rgb& image, int colours, float dither) {
  std::vector<uint8_t> rgba;
  rgba.reserve(image.Bytes.size() / 3 * 4);
  for (size_t i = 0; i < image.Bytes.size(); i += 3) {
    rgba.insert(rgba.end(), image.Bytes.begin() + static_cast<long>(i), image.Bytes.begin() + static_cast<long>(i) + 3);
    rgba.push_back(255);
  }
  Indexed out{image.Width, image.Height, {}, std::vector<uint8_t>(static_cast<size_t>(image.Width) * image.Height)};
  liq_attr* attr = liq_attr_create();
  liq_set_max_colors(attr, colours);
  liq_set_speed(attr, 3);
  liq_image* input = liq_image_create_rgba(attr, rgba.data(), image.Width, image.Height, 0);
  liq_result* result = nullptr;
  if (liq_image_quantize(input, attr, &result) == LIQ_OK) {
    liq_set_dithering_level(result, dither);
    liq_write_remapped_image(result, input, out.Pixels.data(), out.Pixels.size());
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count; ++i)
      out.Palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    liq_result_destroy(result);
  }
  liq_image_destroy(input);
  liq_attr_destroy(attr);
  if (out.Palette.empty()) out.Palette.push_back({0, 0, 0});
  return out;
}

Rgb Downscale(const Rgb& image, int width, int height) {
  Rgb out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int x0 = x * image.Width / width, x1 = std::max(x0 + 1, (x + 1) * image.Width / width);
      int y0 = y * image.Height / height, y1 = std::max(y0 + 1, (y + 1) * image.Height / height);
      long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int k = 0; k < 3; ++k) sum[k] += image.At(sx, sy)[k];
      long count = static_cast<long>(x1 - x0) * (y1 - y0);
      for (int k = 0; k < 3; ++k)
        out.Bytes[(static_cast<size_t>(y) * width + x) * 3 + k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
    }
  return out;
}

Rgb Brighten(const Rgb& image, double lift) {
  uint8_t top = 1;
  for (uint8_t v : image.Bytes) top = std::max(top, v);
  Rgb out = image;
  for (uint8_t& v : out.Bytes) v = static_cast<uint8_t>(std::lround(255 * std::pow(v / double(top), 1 / lift)));
  return out;
}

namespace {

// libpng's output through the sink; a refused write ends the picture
// through libpng's own error path, back to WritePng.
void PngWrite(png_structp png, png_bytep data, size_t size) {
  if (!(*static_cast<const ByteSink*>(png_get_io_ptr(png)))(data, size)) png_error(png, "write failed");
}
void PngFlush(png_structp) {}

}  // namespace

// The full libpng API, since its simplified one writes only to a stream or
// to memory; the same header, sRGB chunk and defaults as that one.
bool WritePng(const ByteSink& out, const Rgb& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, const_cast<ByteSink*>(&out), PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {

// Little-endian fields of the Windows bitmap headers.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | uint32_t{b[at + 1]} << 8; }
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

constexpr uint32_t kInfoHeaderSize = 40;

// BITMAPINFOHEADER, then the colour table as blue, green, red, 0.
void PutInfoHeader(std::vector<uint8_t>& b, int width, int height, int bits, const Indexed& image, int entries,
                   uint32_t image_size) {
  Put32(b, kInfoHeaderSize);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);  // BI_RGB: uncompressed
  Put32(b, image_size);
  Put32(b, 2835);  // 72 dots per inch
  Put32(b, 2835);
  Put32(b, static_cast<uint32_t>(entries));
  Put32(b, 0);
  for (int i = 0; i < entries; ++i) {
    std::array<uint8_t, 3> c = i < static_cast<int>(image.Palette.size()) ? image.Palette[static_cast<size_t>(i)]
                                                                           : std::array<uint8_t, 3>{0, 0, 0};
    b.insert(b.end(), {c[2], c[1], c[0], 0});
  }
}

// Rows bottom-up, each padded to a multiple of 4 bytes.
void PutRows(std::vector<uint8_t>& b, const Indexed& image, int bits) {
  size_t stride = (static_cast<size_t>(image.Width) * bits + 31) / 32 * 4;
  b.reserve(b.size() + stride * static_cast<size_t>(image.Height));
  for (int y = image.Height - 1; y >= 0; --y) {
    const size_t row = b.size();
    b.resize(row + stride, 0);
    for (int x = 0; x < image.Width; ++x) {
      uint8_t index = image.Pixels[static_cast<size_t>(y) * image.Width + x];
      if (bits == 8) b[row + static_cast<size_t>(x)] = index;
      else b[row + static_cast<size_t>(x) / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
    }
  }
}

bool Save(const ByteSink& out, const std::vector<uint8_t>& bytes) { return out(bytes.data(), bytes.size()); }

bool Load(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The framework's decoder reads the pictures back, the one that shows them in
// the program, so a test of what is written checks what is shown; only the
// depth the writer uses is taken. The bit count stands in the info header,
// which follows the file header in a bitmap and lies where the first entry
// points in an icon.
bool ReadBack(const std::string& path, bool icon, uint32_t bits, Rgb& image) {
  std::vector<uint8_t> b;
  if (!Load(path, b)) return false;
  size_t header = icon ? (b.size() >= 22 ? Get32(b, 18) : b.size()) : 14;
  if (b.size() < header + 16 || Get16(b, header + 14) != bits) return false;
  Forms::TPicture picture = icon ? Forms::DecodeIconFile(b) : Forms::DecodeBitmapFile(b);
  if (picture.Empty()) return false;
  image = {picture.Width, picture.Height, {}};
  image.Bytes.reserve(picture.Pixels.size() * 3);
  for (uint32_t argb : picture.Pixels)
    image.Bytes.insert(image.Bytes.end(),
                       {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)});
  return true;
}

}  // namespace

bool WriteBmp8(const ByteSink& out, const Rgb& image) {
  Indexed indexed = Quantize(image, 256, 1.0f);
  uint32_t stride = (static_cast<uint32_t>(image.Width) + 3) / 4 * 4;
  uint32_t pixels_at = 14 + kInfoHeaderSize + 256 * 4, image_size = stride * static_cast<uint32_t>(image.Height);
  std::vector<uint8_t> b;
  b.insert(b.end(), {'B', 'M'});
  Put32(b, pixels_at + image_size);
  Put32(b, 0);
  Put32(b, pixels_at);
  PutInfoHeader(b, image.Width, image.Height, 8, indexed, 256, image_size);
  PutRows(b, indexed, 8);
  return Save(out, b);
}

bool ReadBmp8(const std::string& path, Rgb& image) { return ReadBack(path, false, 8, image); }

bool WriteIco4(const ByteSink& out, const Rgb& image) {
  Indexed indexed = Quantize(image, 16, 1.0f);
  uint32_t xor_size = (static_cast<uint32_t>(image.Width) * 4 + 31) / 32 * 4 * static_cast<uint32_t>(image.Height);
  uint32_t and_size = (static_cast<uint32_t>(image.Width) + 31) / 32 * 4 * static_cast<uint32_t>(image.Height);
  uint32_t dib_size = kInfoHeaderSize + 16 * 4 + xor_size + and_size;
  std::vector<uint8_t> b;
  Put16(b, 0);  // ICONDIR: reserved, type 1 (icon), one image
  Put16(b, 1);
  Put16(b, 1);
  b.push_back(static_cast<uint8_t>(image.Width));  // ICONDIRENTRY
  b.push_back(static_cast<uint8_t>(image.Height));
  b.push_back(16);
  b.push_back(0);
  Put16(b, 1);  // planes
  Put16(b, 4);  // bits per pixel
  Put32(b, dib_size);
  Put32(b, 6 + 16);
  // The image's header counts the colour rows and the mask rows together.
  PutInfoHeader(b, image.Width, image.Height * 2, 4, indexed, 16, xor_size + and_size);
  PutRows(b, indexed, 4);
  b.insert(b.end(), and_size, 0);  // every pixel opaque
  return Save(out, b);
}

bool ReadIco4(const std::string& path, Rgb& image) { return ReadBack(path, true, 4, image); }

struct GifWriter::State {
  GifFileType* file = nullptr;
  ByteSink sink;
  int width = 0, height = 0;
  static int Write(GifFileType* gif, const GifByteType* bytes, int count) {
    const ByteSink& sink = static_cast<State*>(gif->UserData)->sink;
    return count > 0 && !sink(bytes, static_cast<size_t>(count)) ? 0 : count;
  }
};

GifWriter::GifWriter() : state_(std::make_unique<State>()) {}
GifWriter::~GifWriter() { Close(); }

bool GifWriter::Open(ByteSink out, int width, int height) {
  // Written through the caller's sink rather than a file giflib creates,
  // which it would make private to its owner.
  state_->sink = std::move(out);
  int error = 0;
  state_->file = EGifOpen(state_.get(), &State::Write, &error);
  if (!state_->file) return false;
  state_->width = width;
  state_->height = height;
  EGifSetGifVersion(state_->file, true);
  if (EGifPutScreenDesc(state_->file, width, height, 8, 0, nullptr) != GIF_OK) return false;
  // The NETSCAPE2.0 application extension: loop for ever.
  const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(state_->file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(state_->file, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(state_->file, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionTrailer(state_->file) == GIF_OK;
}

bool GifWriter::Add(const Rgb& frame, int delay) {
  if (!state_->file) return false;
  Indexed indexed = Quantize(frame, 256, 1.0f);
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.DelayTime = delay;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  size_t length = EGifGCBToExtension(&gcb, extension);
  if (EGifPutExtension(state_->file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK)
    return false;
  // A colour table holds a power of two entries.
  int size = 2;
  while (size < static_cast<int>(indexed.Palette.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (!map) return false;
  for (size_t i = 0; i < indexed.Palette.size(); ++i)
    map->Colors[i] = {indexed.Palette[i][0], indexed.Palette[i][1], indexed.Palette[i][2]};
  bool ok = EGifPutImageDesc(state_->file, 0, 0, frame.Width, frame.Height, false, map) == GIF_OK;
  GifFreeMapObject(map);
  for (int y = 0; ok && y < frame.Height; ++y)
    ok = EGifPutLine(state_->file, &indexed.Pixels[static_cast<size_t>(y) * frame.Width], frame.Width) == GIF_OK;
  return ok;
}

bool GifWriter::Close() {
  if (!state_ || !state_->sink) return true;
  int error = 0;
  bool ok = !state_->file || EGifCloseFile(state_->file, &error) == GIF_OK;
  state_->file = nullptr;
  state_->sink = nullptr;
  return ok;
}

}  // namespace RenderTool
