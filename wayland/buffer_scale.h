// How many pixels a saver surface's buffers have, so that the scene is drawn
// at its output's physical pixels at any scale rather than stretched by the
// compositor: the compositor gives the surface's size in its own surface
// coordinates (the ones the pointer reports), and the buffer is that size
// times the output's scale. A fractional scale (wp_fractional_scale_v1, in
// 120ths) needs wp_viewporter to map the buffer onto the surface; without
// them an integer scale goes to wl_surface.set_buffer_scale: the one the
// compositor prefers for the surface (wl_surface.preferred_buffer_scale,
// wl_compositor version 6) once it has said, the output's until then. A
// surface larger than the largest buffer (an output 20000 pixels wide) is
// covered all the same: a viewport, where there is one, stretches the
// largest buffer over it at any scale, and where there is none the surface
// is to ask for the size that buffer fills.
// Platform-neutral so that the arithmetic is unit-tested in every tree.
#pragma once

namespace Wayland {

// wp_fractional_scale_v1 gives its scale as a numerator over 120.
constexpr int kScaleDenominator = 120;
// Whatever a compositor names, no scale counts for more than this and no
// buffer side grows beyond that.
constexpr int kLargestScale = 16;
constexpr int kLargestBufferSide = 16384;

struct TSurfaceScale {
  // The compositor offers wp_fractional_scale_v1 and wp_viewporter.
  bool Fractional = false;
  // Its preferred scale for the surface in 120ths; 0 until it has said.
  int Preferred120 = 0;
  // wl_output.scale of the surface's output (1 where the surface cannot
  // take a buffer scale).
  int OutputScale = 1;
  // The compositor offers wp_viewporter (with or without fractional scales).
  bool Viewporter = false;
  // wl_surface.preferred_buffer_scale; 0 until the compositor has said.
  int PreferredBufferScale = 0;
};

struct TBufferPlan {
  int Width = 0, Height = 0;  // the buffer's pixels
  int BufferScale = 1;        // for wl_surface.set_buffer_scale
  bool Viewport = false;      // the viewport's destination is the surface's size
  // Without a viewport, a surface the largest buffer cannot fill: the size,
  // in surface coordinates, it is to ask for instead; 0 when it fits.
  int FitWidth = 0, FitHeight = 0;
};

// The buffer for a surface of width x height surface coordinates. The
// fractional way rounds halves away from zero, as the protocol asks; until
// the compositor names a fractional scale it stands in with the integer one.
TBufferPlan PlanBuffer(int width, int height, const TSurfaceScale& scale);

}  // namespace Wayland
