// The saver's surface on one output. With layer shell it is an overlay
// surface anchored to all four edges with exclusive zone -1, so it covers
// panels and fullscreen programs alike, and with exclusive keyboard, so the
// keys come to the saver; without it (GNOME, weston) an xdg-shell toplevel
// made fullscreen on that output. The whole surface is opaque. Neither kind
// inhibits idle: the compositor's own screen-off and the user's locker go on
// working while the saver shows. Its buffers have the output's physical
// pixels (wayland/buffer_scale.h): where the compositor offers fractional
// scales, through a viewport onto the surface's size, else with the output's
// integer scale as the surface's buffer scale (the surface's preferred one
// where the compositor says it: wl_compositor version 6, whose events only
// a libwayland of 1.22 or later knows). Either is pending state that
// the front door's next swap commits with the first buffer of the new size.
#include <algorithm>
#include <climits>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wayland/buffer_scale.h"
#include "wayland/wayland_backend.h"
#include "xdg-shell-client-protocol.h"
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace Wayland {

namespace {

TSurfaceScale ScaleOf(const TOutput& output) {
  TSurfaceScale scale;
  scale.Fractional = output.viewport && output.fractional;
  scale.Preferred120 = output.preferred120;
  scale.PreferredBufferScale = output.preferredBufferScale;
  // A buffer scale needs wl_surface version 3.
  if (wl_surface_get_version(output.surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) scale.OutputScale = output.scale;
  return scale;
}

// Tells the surface how its buffers map onto it, and the front door their size.
void PlanBuffers(TOutput& output) {
  TBufferPlan plan = PlanBuffer(output.width, output.height, ScaleOf(output));
  if (plan.Viewport) wp_viewport_set_destination(output.viewport, output.width, output.height);
  else if (wl_surface_get_version(output.surface) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(output.surface, plan.BufferScale);
  output.bufferWidth = plan.Width;
  output.bufferHeight = plan.Height;
  State().events->Configured(output.id, output.surface, plan.Width, plan.Height);
}

// The size the compositor gave, or the output's own where it left it to us
// (its mode is in pixels, the surface in the compositor's coordinates).
void Configure(TOutput& output, int width, int height) {
  if (width <= 0) width = output.modeWidth > 0 ? output.modeWidth / output.scale : 640;
  if (height <= 0) height = output.modeHeight > 0 ? output.modeHeight / output.scale : 480;
  output.width = width;
  output.height = height;
  State().cover.Configured(output.global);
  PlanBuffers(output);
}

void PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  auto* output = static_cast<TOutput*>(data);
  int preferred = static_cast<int>(std::min<uint32_t>(scale, INT_MAX));
  if (preferred == output->preferred120) return;
  output->preferred120 = preferred;
  Rescaled(*output);
}
const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
void SurfaceEnter(void*, wl_surface*, wl_output*) {}
void SurfaceLeave(void*, wl_surface*, wl_output*) {}
void PreferredBufferScale(void* data, wl_surface*, int32_t factor) {
  auto* output = static_cast<TOutput*>(data);
  if (factor <= 0 || factor == output->preferredBufferScale) return;
  output->preferredBufferScale = factor;
  Rescaled(*output);
}
void PreferredBufferTransform(void*, wl_surface*, uint32_t) {}
const wl_surface_listener kSurfaceListener = {SurfaceEnter, SurfaceLeave, PreferredBufferScale,
                                              PreferredBufferTransform};
void ListenToSurface(TOutput& output) { wl_surface_add_listener(output.surface, &kSurfaceListener, &output); }
#else
void ListenToSurface(TOutput&) {}
#endif

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  Configure(*static_cast<TOutput*>(data), static_cast<int>(width), static_cast<int>(height));
}
// A surface the compositor closes is let go (TOutputCover decides).
void LayerClosed(void* data, zwlr_layer_surface_v1*) { State().cover.Closed(static_cast<TOutput*>(data)->global); }
const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

void XdgSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* output = static_cast<TOutput*>(data);
  xdg_surface_ack_configure(surface, serial);
  Configure(*output, output->pendingWidth, output->pendingHeight);
}
const xdg_surface_listener kXdgSurfaceListener = {XdgSurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* output = static_cast<TOutput*>(data);
  output->pendingWidth = width;
  output->pendingHeight = height;
}
void ToplevelClose(void* data, xdg_toplevel*) { State().cover.Closed(static_cast<TOutput*>(data)->global); }
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

void FrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* output = static_cast<TOutput*>(data);
  wl_callback_destroy(callback);
  output->frame = nullptr;
  State().events->FrameDone(output->id);
}
const wl_callback_listener kFrameListener = {FrameDone};

TOutput* OutputOfId(int id) {
  for (auto& output : State().outputs)
    if (output->surface && output->id == id) return output.get();
  return nullptr;
}

}  // namespace

void CreateSurface(TOutput& output, int id) {
  TState& state = State();
  output.id = id;
  output.surface = wl_compositor_create_surface(state.compositor);
  ListenToSurface(output);
  // Fractional scales need both: the scale said, and the viewport to show it.
  if (state.viewporter && state.fractionalScale) {
    output.viewport = wp_viewporter_get_viewport(state.viewporter, output.surface);
    output.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(state.fractionalScale, output.surface);
    wp_fractional_scale_v1_add_listener(output.fractional, &kFractionalListener, &output);
  }
  if (state.layerShell) {
    output.layer = zwlr_layer_shell_v1_get_layer_surface(state.layerShell, output.surface, output.output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "drelm");
    zwlr_layer_surface_v1_set_anchor(output.layer,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(output.layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
    // Exclusive keyboard: 1 in every version (true before version 4).
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.layer, 1);
    zwlr_layer_surface_v1_add_listener(output.layer, &kLayerListener, &output);
  } else {
    output.xdgSurface = xdg_wm_base_get_xdg_surface(state.wmBase, output.surface);
    xdg_surface_add_listener(output.xdgSurface, &kXdgSurfaceListener, &output);
    output.toplevel = xdg_surface_get_toplevel(output.xdgSurface);
    xdg_toplevel_add_listener(output.toplevel, &kToplevelListener, &output);
    xdg_toplevel_set_title(output.toplevel, "Drelm");
    xdg_toplevel_set_app_id(output.toplevel, "drelm");
    xdg_toplevel_set_fullscreen(output.toplevel, output.output);
  }
  wl_region* opaque = wl_compositor_create_region(state.compositor);
  wl_region_add(opaque, 0, 0, INT_MAX, INT_MAX);
  wl_surface_set_opaque_region(output.surface, opaque);
  wl_region_destroy(opaque);
  // Committed without a buffer: the compositor answers with its configure.
  wl_surface_commit(output.surface);
}

void DestroySurface(TOutput& output) {
  if (!output.surface) return;
  State().events->Gone(output.id);
  if (output.frame) wl_callback_destroy(output.frame);
  if (output.layer) zwlr_layer_surface_v1_destroy(output.layer);
  if (output.toplevel) xdg_toplevel_destroy(output.toplevel);
  if (output.xdgSurface) xdg_surface_destroy(output.xdgSurface);
  if (output.fractional) wp_fractional_scale_v1_destroy(output.fractional);
  if (output.viewport) wp_viewport_destroy(output.viewport);
  wl_surface_destroy(output.surface);
  output.frame = nullptr;
  output.layer = nullptr;
  output.toplevel = nullptr;
  output.xdgSurface = nullptr;
  output.surface = nullptr;
  output.fractional = nullptr;
  output.viewport = nullptr;
  output.preferred120 = 0;
  output.preferredBufferScale = 0;
  output.width = output.height = output.pendingWidth = output.pendingHeight = 0;
  output.bufferWidth = output.bufferHeight = 0;
}

void Rescaled(TOutput& output) {
  // Before its first configure the surface has no size to scale.
  if (output.surface && output.width > 0) PlanBuffers(output);
}

void RequestFrame(int id) {
  TOutput* output = OutputOfId(id);
  if (!output || output->frame) return;
  output->frame = wl_surface_frame(output->surface);
  wl_callback_add_listener(output->frame, &kFrameListener, output);
}

}  // namespace Wayland
