// The walk follows how the decoder reads a JPEG, and where the decoder
// would give up it goes on, so that it sees every table the decoder reads
// and perhaps more. A mark is 0xFF, any fill bytes 0xFF, then its code;
// bytes between a segment and the next mark are skipped; a segment's length
// counts its own two bytes; the tables of a segment that defines them are
// read one after another until the length is used up; after a scan's header
// comes coded data, in which 0xFF 0x00 stands for the byte 0xFF and 0xFF
// 0xD0 to 0xD7 are restart marks, up to the next mark. Reading past the end
// gives zeros, as the decoder's reading does.
#include "tools/shapes/jpeg_table_check.h"

namespace ShapesTool {

namespace {

constexpr int kDefineTables = 0xC4, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
constexpr int kMaxCodes = 256;

bool IsRestart(int code) { return code >= 0xD0 && code <= 0xD7; }

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  int Get() { return at < size ? data[at++] : (++at, 0); }
  bool AtEnd() const { return at >= size; }

  // Past a scan's coded data, to the 0xFF of the mark that ends it.
  void SkipCodedData() {
    while (at < size) {
      if (data[at] != 0xFF) {
        ++at;
        continue;
      }
      const size_t mark = at++;
      while (at < size && data[at] == 0xFF) ++at;
      if (at >= size) return;
      if (data[at] == 0x00 || IsRestart(data[at])) {
        ++at;
        continue;
      }
      at = mark;
      return;
    }
  }

  // False when one of the segment's tables holds too many codes; sets done
  // when the decoder would stop at this segment.
  bool TablesFit(int length, bool& done) {
    int left = length - 2;
    while (left > 0) {
      Get();  // the table's class and number
      int codes = 0;
      for (int bits = 0; bits < 16; ++bits) codes += Get();
      if (codes > kMaxCodes) return false;
      at += size_t(codes);
      left -= 17 + codes;
    }
    done = left != 0;
    return true;
  }
};

}  // namespace

bool StartsLikeJpeg(const uint8_t* data, size_t size) {
  size_t at = 0;
  if (size == 0 || data[0] != 0xFF) return false;
  while (at < size && data[at] == 0xFF) ++at;
  return at < size && data[at] == 0xD8;
}

bool JpegTablesFit(const uint8_t* data, size_t size) {
  Reader in{data, size};
  while (!in.AtEnd()) {
    if (in.Get() != 0xFF) continue;  // padding between segments, which the decoder skips
    int code = in.Get();
    while (code == 0xFF && !in.AtEnd()) code = in.Get();
    if (code == kEndOfImage) return true;
    if (code == 0xD8 || code == 0x01 || IsRestart(code)) continue;  // marks without a segment
    const size_t start = in.at;
    const int length = in.Get() << 8 | in.Get();
    if (length < 2) return true;
    if (code == kDefineTables) {
      bool done = false;
      if (!in.TablesFit(length, done)) return false;
      if (done) return true;
    } else {
      in.at = start + size_t(length);
    }
    if (code == kStartOfScan) in.SkipCodedData();
  }
  return true;
}

}  // namespace ShapesTool
