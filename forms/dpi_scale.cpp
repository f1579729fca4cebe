// The 96-DPI design laid out at another density (see dpi_scale.h).
#include "forms/dpi_scale.h"

#include <cstdint>

namespace Forms {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Half the divisor towards the result's sign, then a division that
  // truncates toward zero: halves go away from zero.
  int64_t result = (product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor;
  if (result > INT32_MAX || result < -INT32_MAX) return -1;
  return static_cast<int>(result);
}

int ScaleToDpi(int designPixels, int dpi) { return MulDiv(designPixels, dpi, kDesignDpi); }

TRect ScaleBounds(int left, int top, int width, int height, int dpi) {
  return {ScaleToDpi(left, dpi), ScaleToDpi(top, dpi), ScaleToDpi(left + width, dpi), ScaleToDpi(top + height, dpi)};
}

TFontDefinition ScaleFont(const TFontDefinition& font, int dpi) {
  TFontDefinition scaled = font;
  scaled.Height = ScaleToDpi(font.Height, dpi);
  return scaled;
}

int UsableDpi(int dpi) { return dpi >= 1 ? dpi : kDesignDpi; }

}  // namespace Forms
