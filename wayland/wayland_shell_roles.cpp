// The saver's surface on one output. With layer shell it is an overlay
// surface anchored to all four edges with exclusive zone -1, so it covers
// panels and fullscreen programs alike, and with exclusive keyboard, so the
// keys come to the saver; without it (GNOME, weston) an xdg-shell toplevel
// made fullscreen on that output. Neither kind inhibits idle: the
// compositor's own screen-off and the user's locker go on working while the
// saver shows.
#include "wayland/wayland_backend.h"
#include "xdg-shell-client-protocol.h"
// The layer-shell header names an argument "namespace".
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace Wayland {

namespace {

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  Configure(*static_cast<TOutput*>(data), static_cast<int>(width), static_cast<int>(height));
}
void LayerClosed(void* data, zwlr_layer_surface_v1*) { Closed(*static_cast<TOutput*>(data)); }
const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

class TOverlayRole final : public TSurfaceRole {
 public:
  void Give(TOutput& output) override {
    output.layer = zwlr_layer_shell_v1_get_layer_surface(State().layerShell, output.surface, output.output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "drelm");
    zwlr_layer_surface_v1_set_anchor(output.layer,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(output.layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
    // Exclusive keyboard: 1 in every version (true before version 4).
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.layer, 1);
    zwlr_layer_surface_v1_add_listener(output.layer, &kLayerListener, &output);
  }
  void Take(TOutput& output) override {
    if (output.layer) zwlr_layer_surface_v1_destroy(output.layer);
    output.layer = nullptr;
  }
};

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
void ToplevelClose(void* data, xdg_toplevel*) { Closed(*static_cast<TOutput*>(data)); }
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

class TFullscreenRole final : public TSurfaceRole {
 public:
  void Give(TOutput& output) override {
    output.xdgSurface = xdg_wm_base_get_xdg_surface(State().wmBase, output.surface);
    xdg_surface_add_listener(output.xdgSurface, &kXdgSurfaceListener, &output);
    output.toplevel = xdg_surface_get_toplevel(output.xdgSurface);
    xdg_toplevel_add_listener(output.toplevel, &kToplevelListener, &output);
    xdg_toplevel_set_title(output.toplevel, "Drelm");
    xdg_toplevel_set_app_id(output.toplevel, "drelm");
    xdg_toplevel_set_fullscreen(output.toplevel, output.output);
  }
  void Take(TOutput& output) override {
    if (output.toplevel) xdg_toplevel_destroy(output.toplevel);
    if (output.xdgSurface) xdg_surface_destroy(output.xdgSurface);
    output.toplevel = nullptr;
    output.xdgSurface = nullptr;
    output.pendingWidth = output.pendingHeight = 0;
  }
};

}  // namespace

TSurfaceRole& SaverRole() {
  static TOverlayRole overlay;
  static TFullscreenRole fullscreen;
  if (State().layerShell) return overlay;
  return fullscreen;
}

}  // namespace Wayland
