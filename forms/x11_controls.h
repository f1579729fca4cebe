// The controls of a form on X11: the picture (TImage), drawn into the form's
// window, and the read-only memo (TMemo), a child window of its own with a
// vertical scroll bar and wrapped lines; both laid out at a DPI (their
// 96-DPI design scaled, forms/dpi_scale.h). X11 code only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "forms/dpi_scale.h"
#include "forms/x11_display.h"

namespace Forms::X11 {

// The picture's pixels in a pixmap of the default visual, made once, the
// picture resampled by the same factor as its control.
class TImageView {
 public:
  TImageView(TImage& image, Window parent, int dpi);
  ~TImageView();
  TImageView(const TImageView&) = delete;
  TImageView& operator=(const TImageView&) = delete;
  void Paint(Window parent, GC gc);

 private:
  TRect bounds_;
  Pixmap pixmap_ = None;
  int width_ = 0, height_ = 0;
};

// The memo's window, registered under its own id; keys reach it through
// its form while the form has the focus.
std::unique_ptr<TNativeWindow> CreateMemoWindow(TMemo& memo, TNativeWindow& parent, int dpi);
// The rows the memo shows its lines in: wrapped, when it wraps, to the width
// beside its scroll bar in its font, laid out at dpi.
std::vector<std::string> MemoRows(const TMemoDefinition& definition, const std::vector<std::string>& lines,
                                  int dpi = kDesignDpi);

// An image of the default visual from ARGB pixels, alpha ignored.
XImage* MakeXImage(int width, int height, const uint32_t* argb);

}  // namespace Forms::X11
