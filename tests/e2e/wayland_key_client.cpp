// The lock tests' other client: a fullscreen window of one colour (green)
// that says what it receives, so a test sees whether another client's window
// shows and whether keys reach it while the session is locked. With
// --inhibit it also holds an idle inhibitor on its surface for as long as it
// runs (a video player's), which an idle watch must honour. Prints, one a
// line: "ready" once its first frame is on the screen, "enter" and "leave"
// as the keyboard comes and goes, "key CODE" for each key pressed.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

wl_compositor* g_compositor = nullptr;
wl_shm* g_shm = nullptr;
xdg_wm_base* g_wmBase = nullptr;
wl_seat* g_seat = nullptr;
zwp_idle_inhibit_manager_v1* g_inhibitManager = nullptr;
wl_surface* g_surface = nullptr;
wl_buffer* g_buffer = nullptr;
// The size of the buffer now attached; Draw makes its buffer from these, and SurfaceConfigure
// compares against them.
int g_width = 0, g_height = 0;
bool g_configured = false;

// The format takes at most one %u; value defaults to 0 for formats that have none.
void Say(const char* format, uint32_t value = 0) {
  std::printf(format, value);
  std::fflush(stdout);
}

// The keymap is never read, since keys are reported by their raw evdev codes, so its descriptor is
// closed at once.
void KeyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { Say("enter\n"); }
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) { Say("leave\n"); }
// Only presses are printed, so a "key" command sent through a virtual keyboard shows as one line.
void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Say("key %u\n", key);
}
void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeat};

wl_keyboard* g_keyboard = nullptr;
void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  // The !g_keyboard check keeps a later capabilities event from making a second keyboard and a
  // second listener.
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !g_keyboard) {
    g_keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g_keyboard, &kKeyboardListener, nullptr);
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {Ping};

// The wm_base listener is added as soon as it is bound, so pings are answered from the start; only
// the first seat is bound.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (!std::strcmp(interface, wl_compositor_interface.name))
    g_compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (!std::strcmp(interface, wl_shm_interface.name))
    g_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (!std::strcmp(interface, xdg_wm_base_interface.name)) {
    g_wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(g_wmBase, &kWmBaseListener, nullptr);
  } else if (!std::strcmp(interface, wl_seat_interface.name) && !g_seat) {
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    wl_seat_add_listener(g_seat, &kSeatListener, nullptr);
  } else if (!std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name)) {
    g_inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// A green buffer of the configured size, attached and committed.
void Draw() {
  // At the 640 by 480 fallback size this gives a stride of 2560 and a size of 1228800 bytes.
  int stride = g_width * 4, size = stride * g_height;
  int fd = memfd_create("wayland_key_client", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return;
  auto* pixels = static_cast<uint32_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  // Read as a little-endian XRGB8888 pixel, 0xFF00FF00 has red 0, green 0xFF and blue 0, which is
  // pure green.
  for (int i = 0; i < g_width * g_height; ++i) pixels[i] = 0xFF00FF00;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(g_shm, fd, size);
  // The previous buffer is destroyed before its replacement is made; the attach below then points
  // the surface at the new one.
  if (g_buffer) wl_buffer_destroy(g_buffer);
  g_buffer = wl_shm_pool_create_buffer(pool, 0, g_width, g_height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(g_surface, g_buffer, 0, 0);
  wl_surface_damage(g_surface, 0, 0, g_width, g_height);
  wl_surface_commit(g_surface);
}

// xdg-shell sends the toplevel's configure before the surface's, so the size is kept here until
// SurfaceConfigure applies it.
int g_pendingWidth = 0, g_pendingHeight = 0;
void ToplevelConfigure(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  g_pendingWidth = width;
  g_pendingHeight = height;
}
void ToplevelClose(void*, xdg_toplevel*) {}
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

void SurfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  // A zero size from the compositor leaves the choice to the client, and the fallback is 640 by
  // 480.
  int width = g_pendingWidth > 0 ? g_pendingWidth : 640, height = g_pendingHeight > 0 ? g_pendingHeight : 480;
  // A redraw happens only on the first configure or when the size changes; otherwise the configure
  // is just acknowledged.
  if (!g_configured || width != g_width || height != g_height) {
    g_width = width;
    g_height = height;
    Draw();
  }
  g_configured = true;
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

}  // namespace

int main(int argc, char** argv) {
  bool inhibit = argc > 1 && !std::strcmp(argv[1], "--inhibit");
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "wayland_key_client: no Wayland display\n"), 1;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  // A seat is not required; without one, no keyboard lines are ever printed.
  if (!g_compositor || !g_shm || !g_wmBase) return std::fprintf(stderr, "wayland_key_client: no xdg-shell\n"), 1;
  if (inhibit && !g_inhibitManager) return std::fprintf(stderr, "wayland_key_client: no idle inhibitor\n"), 1;
  g_surface = wl_compositor_create_surface(g_compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(g_wmBase, g_surface);
  xdg_surface_add_listener(surface, &kSurfaceListener, nullptr);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  xdg_toplevel_add_listener(toplevel, &kToplevelListener, nullptr);
  xdg_toplevel_set_title(toplevel, "key client");
  // Fullscreen is asked for before the first commit, so the first configure already carries the
  // output's size.
  xdg_toplevel_set_fullscreen(toplevel, nullptr);
  // The inhibitor is never destroyed, so it is held for as long as the connection lasts.
  if (inhibit) zwp_idle_inhibit_manager_v1_create_inhibitor(g_inhibitManager, g_surface);
  wl_surface_commit(g_surface);
  while (!g_configured && wl_display_dispatch(display) >= 0) {
  }
  // The roundtrip makes sure the compositor has the first frame before "ready" is printed.
  wl_display_roundtrip(display);
  Say("ready\n");
  // Events are handled until the connection fails, and the exit status is 0 either way.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
