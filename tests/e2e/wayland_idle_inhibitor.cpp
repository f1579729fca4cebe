// The Wayland tests' idle inhibitor, as a video player holds one: a small
// window (an xdg-shell toplevel with a grey buffer of its own) with a
// zwp_idle_inhibitor_v1 on its surface, held until stdin closes or the
// process is ended. Prints "inhibiting" once the window is shown and the
// inhibitor made, and the compositor has had both.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The four globals main needs, bound by Global during the first roundtrip; main stops with an
// error if any of them is still null after it.
wl_compositor* g_compositor = nullptr;
wl_shm* g_shm = nullptr;
xdg_wm_base* g_wmBase = nullptr;
zwp_idle_inhibit_manager_v1* g_inhibitManager = nullptr;
// Set by SurfaceConfigure; main waits for it before attaching a buffer, because xdg-shell allows
// no buffer on a surface until its first configure has been acknowledged.
bool g_configured = false;

// Binds version 1 of each interface it wants; if a name is announced twice, the later proxy
// replaces the earlier one.
void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (!std::strcmp(interface, wl_compositor_interface.name))
    g_compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  else if (!std::strcmp(interface, wl_shm_interface.name))
    g_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (!std::strcmp(interface, xdg_wm_base_interface.name))
    g_wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  else if (!std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name))
    g_inhibitManager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// xdg_wm_base requires a pong for each ping; the hold loop below keeps dispatching so that pings
// keep getting answered.
void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {Ping};

void SurfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  g_configured = true;
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

// A buffer of one grey, through an anonymous shared file.
wl_buffer* GreyBuffer(int width, int height) {
  // Four bytes a pixel in XRGB8888: the 64 by 64 window gives a stride of 256 and a size of 16384
  // bytes.
  int stride = width * 4, size = stride * height;
  int fd = memfd_create("drelm-inhibitor", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) < 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // Every byte set to 0x80 makes red, green and blue equal, a mid grey; the X byte is ignored.
  std::memset(pixels, 0x80, size);
  munmap(pixels, size);
  // The pool and the buffer are made from the file after our mapping is gone; only the compositor
  // reads the pixels from here on.
  wl_shm_pool* pool = wl_shm_create_pool(g_shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wayland_idle_inhibitor: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  // One roundtrip is enough for the compositor to announce its globals, so the checks below see
  // all of them.
  wl_display_roundtrip(display);
  if (!g_compositor || !g_shm || !g_wmBase || !g_inhibitManager) {
    // The inhibit manager is named first, since it is the one a test's compositor is most likely
    // to lack.
    std::fprintf(stderr, "wayland_idle_inhibitor: the compositor lacks %s\n",
                 !g_inhibitManager ? "zwp_idle_inhibit_manager_v1" : "wl_compositor, wl_shm or xdg_wm_base");
    return 1;
  }
  xdg_wm_base_add_listener(g_wmBase, &kWmBaseListener, nullptr);
  wl_surface* surface = wl_compositor_create_surface(g_compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(g_wmBase, surface);
  xdg_surface_add_listener(xdgSurface, &kSurfaceListener, nullptr);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_set_title(toplevel, "drelm-test-inhibitor");
  xdg_toplevel_set_app_id(toplevel, "drelm-test-inhibitor");
  // A commit with no buffer asks for the first configure.
  wl_surface_commit(surface);
  while (!g_configured)
    if (wl_display_dispatch(display) < 0) return 1;
  wl_buffer* buffer = GreyBuffer(64, 64);
  if (!buffer) {
    std::perror("wayland_idle_inhibitor: a buffer");
    return 1;
  }
  // The inhibitor and the buffer go out together, and the roundtrip makes sure the compositor has
  // handled both before "inhibiting" is printed.
  zwp_idle_inhibitor_v1* inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(g_inhibitManager, surface);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  wl_display_roundtrip(display);
  std::printf("inhibiting\n");
  std::fflush(stdout);

  // Held while stdin is open, answering the compositor's pings.
  pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    wl_display_flush(display);
    // A failed poll, such as one interrupted by a signal, is simply retried.
    if (poll(fds, 2, -1) < 0) continue;
    // Any event on stdin counts, hangup included; bytes read are thrown away, and only end of file
    // or a read error ends the hold.
    if (fds[1].revents) {
      char c;
      if (read(STDIN_FILENO, &c, 1) <= 0) break;
    }
    // Dispatching reads and handles the compositor's events, pings among them; a failure means the
    // connection is gone.
    if (fds[0].revents && wl_display_dispatch(display) < 0) break;
  }
  // The roundtrip makes sure the compositor has dropped the inhibitor before the process exits.
  zwp_idle_inhibitor_v1_destroy(inhibitor);
  wl_display_roundtrip(display);
  return 0;
}
