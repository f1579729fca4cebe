// What the Wayland backend's files share: the connection's globals, the
// outputs each with its saver surface, and the calls between the files
// (wayland_display.cpp the connection and outputs, wayland_surfaces.cpp the
// shells' surfaces, wayland_seat.cpp the input). Internal to wayland/.
#pragma once
#include <poll.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wayland/output_cover.h"
#include "wayland/wayland_native.h"

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;

namespace Wayland {

struct TOutput {
  uint32_t global = 0;
  wl_output* output = nullptr;
  int id = 0;  // the surface's name for the front door, new for each surface
  int modeWidth = 0, modeHeight = 0;
  int scale = 1, pendingScale = 1;  // wl_output.scale, as of its last done event
  wl_surface* surface = nullptr;
  wp_viewport* viewport = nullptr;               // with wp_fractional_scale_v1 only
  wp_fractional_scale_v1* fractional = nullptr;
  int preferred120 = 0;  // the fractional scale the compositor prefers; 0 until said
  int preferredBufferScale = 0;  // its preferred integer scale (wl_surface version 6); 0 until said
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_callback* frame = nullptr;
  int width = 0, height = 0;  // as last configured, in surface coordinates
  int bufferWidth = 0, bufferHeight = 0;  // its buffers' pixels, as told to the front door
  int pendingWidth = 0, pendingHeight = 0;  // the toplevel's size before its surface's configure
};

// Makes and destroys the saver surfaces TOutputCover asks for.
TCoverSurfaces& CoverSurfaces();

struct TState {
  TSurfaceEvents* events = nullptr;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  ext_idle_notifier_v1* idleNotifier = nullptr;
  org_kde_kwin_idle* kdeIdle = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  std::vector<std::unique_ptr<TOutput>> outputs;
  // Which outputs have a surface, and when the saver has ended.
  TOutputCover cover{&CoverSurfaces()};
};

TState& State();
TOutput* OutputOfSurface(wl_surface* surface);

// wayland_surfaces.cpp: the protocol's side of TCoverSurfaces.
void CreateSurface(TOutput& output, int id);
// Tells the front door first, so that its EGL surface goes before the
// Wayland surface under it.
void DestroySurface(TOutput& output);
// The output's scale or the surface's preferred one changed: a configured
// surface gets buffers at the new scale.
void Rescaled(TOutput& output);

// wayland_idle.cpp: binds the idle protocols' globals (false for others);
// lets go of the watch and them.
bool BindIdle(const char* interface, uint32_t global);
void ReleaseIdle();

// wayland_idle_gnome.cpp: the session bus's idle monitor (GNOME). Its
// watch made, waiting no more than a few seconds for the monitor's answer
// and not past a readable wakeFd: true once made; false with error "" where
// there is no monitor to ask, else with the line's text. Its connection's
// descriptor and events for the loop's poll (fd -1 without), how long the
// loop may wait for it (timeoutMs or less, -1 for ever), and its messages
// read: "" or why the watch ended (the bus or the monitor gone).
bool WatchGnomeIdle(unsigned seconds, int wakeFd, std::string& error);
pollfd GnomeIdlePoll();
int GnomeIdleWaitMs(int timeoutMs);
std::string ProcessGnomeIdle();
void ReleaseGnomeIdle();

// wayland_reader.cpp: the thread that reads the socket while the front
// door draws (StartReading, StopReading in wayland_native.h); ended before
// the connection closes.
void EndReading();

// wayland_seat.cpp
void BindSeat(uint32_t global, uint32_t version);
void ReleaseSeat();

}  // namespace Wayland
