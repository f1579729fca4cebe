// The form's picture on X11: decoded once into a server-side pixmap in the
// screen's default visual, each 8-bit channel scaled to the visual's masks,
// then copied at its top left and cut to the control, never stretched to
// it; laid out above 96 DPI, picture and control grow by the same factor.
#include "forms/x11_display.h"
#include <algorithm>
#include <cstdlib>

#include "forms/embedded_resources.h"
#include "forms/picture.h"
#include "forms/x11_controls.h"

namespace Forms::X11 {

namespace {

int Shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
int Bits(unsigned long mask) {
  int n = 0;
  for (; mask; mask >>= 1) n += mask & 1;
  return n;
}
unsigned long Place(uint32_t value8, unsigned long mask) {
  int bits = Bits(mask);
  unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << Shift(mask)) & mask;
}

}  // namespace

XImage* MakeXImage(int width, int height, const uint32_t* argb) {
  Display* dpy = Dpy();
  Visual* visual = DefaultVisual(dpy, ScreenNumber());
  int depth = DefaultDepth(dpy, ScreenNumber());
  XImage* image = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) return nullptr;
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      XPutPixel(image, x, y,
                Place(p >> 16 & 0xFF, visual->red_mask) | Place(p >> 8 & 0xFF, visual->green_mask) |
                    Place(p & 0xFF, visual->blue_mask));
    }
  return image;
}

TImageView::TImageView(TImage& image, Window parent, int dpi) {
  const TImageDefinition& d = image.Definition;
  bounds_ = ScaleBounds(d.Left, d.Top, d.Width, d.Height, dpi);
  TPicture picture = DecodeBitmapFile(Forms::EmbeddedResource(d.Picture));
  if (dpi != kDesignDpi) picture = ScalePicture(picture, ScaleToDpi(picture.Width, dpi), ScaleToDpi(picture.Height, dpi));
  if (picture.Empty()) return;
  XImage* ximage = MakeXImage(picture.Width, picture.Height, picture.Pixels.data());
  if (!ximage) return;
  Display* dpy = Dpy();
  width_ = picture.Width;
  height_ = picture.Height;
  pixmap_ = XCreatePixmap(dpy, parent, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                          static_cast<unsigned>(DefaultDepth(dpy, ScreenNumber())));
  GC gc = XCreateGC(dpy, pixmap_, 0, nullptr);
  XPutImage(dpy, pixmap_, gc, ximage, 0, 0, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XFreeGC(dpy, gc);
  XDestroyImage(ximage);
}

TImageView::~TImageView() {
  if (pixmap_) XFreePixmap(Dpy(), pixmap_);
}

void TImageView::Paint(Window parent, GC gc) {
  if (!pixmap_) return;
  // Neither stretched nor centred: the picture's top left at the control's,
  // cut to the control's size.
  int w = std::min(width_, bounds_.Width()), h = std::min(height_, bounds_.Height());
  XCopyArea(Dpy(), pixmap_, parent, gc, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), bounds_.Left,
            bounds_.Top);
}

}  // namespace Forms::X11
