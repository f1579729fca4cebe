// Preloaded into a Wayland client by the tests: the globals named in
// DRELM_HIDE_GLOBALS (interface names, comma-separated) never reach the
// client's registry listener, so a test can show how the client does on a
// compositor that lacks them (wl_compositor's preferred_buffer_scale where
// there is no wp_fractional_scale_manager_v1) on a compositor that has them.
// The client's registry listener is wrapped as it is added: every other
// global and every removal goes through unchanged.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client-core.h>

struct wl_registry;

struct registry_listener {
  void (*global)(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
  void (*global_remove)(void *data, struct wl_registry *registry, uint32_t name);
};

// A client makes a registry or two; each wrapped one keeps its own listener.
enum { kRegistries = 16 };
static struct wrapped {
  const struct registry_listener *listener;
  void *data;
} wrapped[kRegistries];
static int used;

static int hidden(const char *interface) {
  const char *list = getenv("DRELM_HIDE_GLOBALS");
  size_t length = strlen(interface);
  while (list && *list) {
    const char *end = strchr(list, ',');
    size_t n = end ? (size_t)(end - list) : strlen(list);
    if (n == length && !strncmp(list, interface, n)) return 1;
    list = end ? end + 1 : NULL;
  }
  return 0;
}

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
  struct wrapped *w = data;
  if (!hidden(interface)) w->listener->global(w->data, registry, name, interface, version);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  struct wrapped *w = data;
  w->listener->global_remove(w->data, registry, name);
}
static const struct registry_listener filter = {global, global_remove};

int wl_proxy_add_listener(struct wl_proxy *proxy, void (**implementation)(void), void *data) {
  static int (*real)(struct wl_proxy *, void (**)(void), void *);
  if (!real) real = (int (*)(struct wl_proxy *, void (**)(void), void *))dlsym(RTLD_NEXT, "wl_proxy_add_listener");
  if (strcmp(wl_proxy_get_class(proxy), "wl_registry") || used == kRegistries)
    return real(proxy, implementation, data);
  struct wrapped *w = &wrapped[used++];
  w->listener = (const struct registry_listener *)implementation;
  w->data = data;
  return real(proxy, (void (**)(void))&filter, w);
}
