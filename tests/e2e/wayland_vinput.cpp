// The Wayland tests' input: a virtual keyboard and a virtual pointer made
// at once and held open for a whole test, so the seat has both before the
// saver starts and binds them (an injector made for one event sends it
// before the saver has its device, and the event is lost). Reads commands,
// one a line, from stdin and answers each with "done" once the compositor
// has it:
//   key [CODE]         press and release a key (evdev code; 57, space)
//   press CODE         the press alone; release CODE the release alone
//   move DX DY         relative pointer motion
//   jitter COUNT       COUNT motions as fast as they go, one pixel right
//                      and back by turns (a burst that stays within the
//                      saver's slack)
//   click              left button press and release
//   scroll             one step of the wheel
// Prints "ready" once the devices exist. Needs the virtual keyboard and
// virtual pointer managers (wlroots compositors offer both). No Debian
// package ships the virtual keyboard's protocol description, so its two
// small interfaces are declared here as the scanner would write them.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// zwp_virtual_keyboard_manager_v1 and zwp_virtual_keyboard_v1, version 1.
extern const wl_interface kVirtualKeyboard;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualKeyboard};
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes}, {"key", "uuu", kNoTypes}, {"modifiers", "uuuu", kNoTypes}, {"destroy", "", kNoTypes}};
const wl_interface kVirtualKeyboardManager = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
const wl_interface kVirtualKeyboard = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};
enum { kKeymap = 0, kKey = 1, kDestroy = 3 };

wl_seat* g_seat = nullptr;
wl_proxy* g_keyboardManager = nullptr;
zwlr_virtual_pointer_manager_v1* g_pointerManager = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (!std::strcmp(interface, wl_seat_interface.name) && !g_seat)
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (!std::strcmp(interface, kVirtualKeyboardManager.name))
    g_keyboardManager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kVirtualKeyboardManager, 1));
  else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
    g_pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t Ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

void Key(wl_proxy* keyboard, uint32_t code, uint32_t state) {
  wl_proxy_marshal_flags(keyboard, kKey, nullptr, 1, 0, Ms(), code, state);
}

// Sends what is queued, waiting for the socket to take it: libwayland's own
// buffer holds only a few kilobytes, and a burst outgrows it.
bool Flush(wl_display* display) {
  while (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) return false;
    pollfd fd{wl_display_get_fd(display), POLLOUT, 0};
    poll(&fd, 1, -1);
  }
  return true;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "wayland_vinput: no Wayland display\n"), 1;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  if (!g_seat || !g_keyboardManager || !g_pointerManager)
    return std::fprintf(stderr, "wayland_vinput: no seat, virtual keyboard or virtual pointer\n"), 1;

  // The default keymap (evdev rules, us layout), handed over in memory.
  xkb_context* xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = xkb_keymap_new_from_names(xkb, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return std::fprintf(stderr, "wayland_vinput: no keymap\n"), 1;
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  size_t size = std::strlen(text) + 1;
  int fd = memfd_create("wayland_vinput-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return std::perror("wayland_vinput"), 1;

  wl_proxy* keyboard = wl_proxy_marshal_flags(g_keyboardManager, 0, &kVirtualKeyboard, 1, 0, g_seat, nullptr);
  wl_proxy_marshal_flags(keyboard, kKeymap, nullptr, 1, 0, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                         static_cast<uint32_t>(size));
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_pointerManager, g_seat);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);

  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int a = 0, b = 0;
    if (!std::strncmp(line, "quit", 4)) break;
    if (std::sscanf(line, "key %d", &a) == 1 || !std::strncmp(line, "key", 3)) {
      uint32_t code = a > 0 ? static_cast<uint32_t>(a) : KEY_SPACE;
      Key(keyboard, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      Key(keyboard, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (std::sscanf(line, "press %d", &a) == 1) {
      Key(keyboard, static_cast<uint32_t>(a), WL_KEYBOARD_KEY_STATE_PRESSED);
    } else if (std::sscanf(line, "release %d", &a) == 1) {
      Key(keyboard, static_cast<uint32_t>(a), WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (std::sscanf(line, "move %d %d", &a, &b) == 2) {
      zwlr_virtual_pointer_v1_motion(pointer, Ms(), wl_fixed_from_int(a), wl_fixed_from_int(b));
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (std::sscanf(line, "jitter %d", &a) == 1) {
      for (int i = 0; i < a; ++i) {
        zwlr_virtual_pointer_v1_motion(pointer, Ms(), wl_fixed_from_int(i % 2 ? -1 : 1), 0);
        zwlr_virtual_pointer_v1_frame(pointer);
        if (i % 64 == 63 && !Flush(display)) return std::perror("wayland_vinput"), 1;
      }
    } else if (!std::strncmp(line, "click", 5)) {
      zwlr_virtual_pointer_v1_button(pointer, Ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, Ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (!std::strncmp(line, "scroll", 6)) {
      zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
      zwlr_virtual_pointer_v1_axis_discrete(pointer, Ms(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15), 1);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else {
      std::fprintf(stderr, "wayland_vinput: unknown command: %s", line);
      continue;
    }
    wl_display_roundtrip(display);
    std::printf("done %s", line);
    std::fflush(stdout);
  }
  wl_proxy_marshal_flags(keyboard, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
