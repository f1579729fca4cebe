// Pictures out of the renderer: PNG (libpng), animated GIF (giflib), and the
// two Windows formats the program's resources need, an 8-bit BMP and a 4-bit
// icon. Palettes come from libimagequant, whose dithering keeps the soft
// glow and the fading trails smooth in few colours.
#pragma once
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RenderTool {

struct Rgb {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Bytes;  // R, G, B per pixel, top row first
  const uint8_t* At(int x, int y) const { return &Bytes[(static_cast<size_t>(y) * Width + x) * 3]; }
};

struct Indexed {
  int Width = 0, Height = 0;
  std::vector<std::array<uint8_t, 3>> Palette;
  std::vector<uint8_t> Pixels;  // palette indices, top row first
};

// Reduces to at most colours colours; dither from 0 (none) to 1 (full).
Indexed Quantize(const Rgb& image, int colours, float dither);

// Averages boxes of pixels down to width x height.
Rgb Downscale(const Rgb& image, int width, int height);

// Stretches the levels so the brightest channel reaches 255, then lifts the
// darker tones (gamma 1 / lift): the glow of a picture scaled down to an icon
// would otherwise fade into the black.
Rgb Brighten(const Rgb& image, double lift);

// Where a writer's bytes go (the temporary file of a ToolIo::AtomicFile,
// which keeps the reason when a write fails); false once a write failed.
using ByteSink = std::function<bool(const void* data, size_t size)>;

// The writers hand every byte to the sink; false when it refused one.
bool WritePng(const ByteSink& out, const Rgb& image);

// An uncompressed bottom-up Windows bitmap with a 256-entry colour table.
bool WriteBmp8(const ByteSink& out, const Rgb& image);
// Reads back an 8-bit bitmap, such as WriteBmp8 writes, with the framework's
// decoder (forms/picture.h); false for any other.
bool ReadBmp8(const std::string& path, Rgb& image);

// A Windows icon of one 4-bit image (16 colours) with an all-opaque mask.
bool WriteIco4(const ByteSink& out, const Rgb& image);
// Reads back a 4-bit icon, such as WriteIco4 writes, likewise.
bool ReadIco4(const std::string& path, Rgb& image);

// An animated GIF written frame by frame, each frame with its own best
// palette, looping for ever.
class GifWriter {
 public:
  GifWriter();
  ~GifWriter();
  // Writes to out, which must outlive the writer.
  bool Open(ByteSink out, int width, int height);
  // delay in hundredths of a second.
  bool Add(const Rgb& frame, int delay);
  bool Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace RenderTool
