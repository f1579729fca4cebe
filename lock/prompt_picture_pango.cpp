// The prompt's picture with Cairo and Pango (prompt_picture.h). One layout
// holds every line, wrapped to the panel's width: the messages (errors in a
// light red), then the prompt and its indicators, or "Checking..." while
// PAM decides. The panel is as wide as its text needs and no wider than
// nine tenths of the output.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "lock/prompt_picture.h"

namespace Lock {

namespace {

// Pango markup's text, escaped.
std::string Escaped(const std::string& text) {
  char* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = escaped ? escaped : "";
  g_free(escaped);
  return result;
}

std::string MarkupOf(const TPromptView& view) {
  std::string markup;
  for (const TPromptLine& line : view.Lines) {
    if (!markup.empty()) markup += '\n';
    markup += line.Error ? "<span foreground=\"#ff9090\">" + Escaped(line.Text) + "</span>" : Escaped(line.Text);
  }
  std::string last;
  if (view.Checking) {
    last = "Checking...";
  } else if (!view.Prompt.empty()) {
    last = view.Prompt;
    if (view.Shown) {
      last += view.Typed;
    } else {
      for (std::size_t i = 0; i < view.Indicators; ++i) last += kIndicator;
    }
  }
  if (!last.empty()) {
    if (!markup.empty()) markup += '\n';
    markup += Escaped(last);
  }
  return markup;
}

}  // namespace

bool DrawPromptPicture(const TPromptView& view, int outputWidth, int outputHeight, TPromptPicture& picture) {
  picture = {};
  std::string markup = MarkupOf(view);
  if (markup.empty() || outputWidth <= 0 || outputHeight <= 0) return true;
  int fontPixels = std::clamp(outputHeight / 30, 14, 120);
  int padding = fontPixels;
  int maxText = std::max(1, outputWidth * 9 / 10 - 2 * padding);

  // Measured on a scratch surface first, then drawn at its size.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* measure = cairo_create(scratch);
  PangoLayout* layout = pango_cairo_create_layout(measure);
  PangoFontDescription* font = pango_font_description_from_string("Sans");
  pango_font_description_set_absolute_size(font, fontPixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, maxText * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_markup(layout, markup.c_str(), -1);
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int textWidth = std::min(maxText, logical.width);
  // Centred lines within the text's own width, not the wrapping width.
  pango_layout_set_width(layout, textWidth * PANGO_SCALE);
  pango_layout_get_pixel_extents(layout, &ink, &logical);

  int width = textWidth + 2 * padding;
  int height = logical.height + 2 * padding;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (made) {
    cairo_t* cr = cairo_create(surface);
    double radius = padding * 0.6;
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - radius, radius, radius, -G_PI / 2, 0);
    cairo_arc(cr, width - radius, height - radius, radius, 0, G_PI / 2);
    cairo_arc(cr, radius, height - radius, radius, G_PI / 2, G_PI);
    cairo_arc(cr, radius, radius, radius, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.1, 0.78);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, padding - logical.x, padding - logical.y);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo's ARGB32 is premultiplied 0xAARRGGBB words; GL 1.1 takes RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    picture.Width = width;
    picture.Height = height;
    picture.Rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * stride);
      uint8_t* out = picture.Rgba.data() + static_cast<std::size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x) {
        uint32_t pixel = row[x];
        out[4 * x] = static_cast<uint8_t>(pixel >> 16);
        out[4 * x + 1] = static_cast<uint8_t>(pixel >> 8);
        out[4 * x + 2] = static_cast<uint8_t>(pixel);
        out[4 * x + 3] = static_cast<uint8_t>(pixel >> 24);
      }
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(layout);
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);
  return made;
}

}  // namespace Lock
