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
// virtual pointer managers (wlroots compositors offer both), or else KWin's
// fake input (org_kde_kwin_fake_input, offered to every client where KWin
// runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1), which sends its events
// through KWin's own input devices. No Debian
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

#include "fake-input-client-protocol.h"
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
org_kde_kwin_fake_input* g_fakeInput = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (!std::strcmp(interface, wl_seat_interface.name) && !g_seat)
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (!std::strcmp(interface, kVirtualKeyboardManager.name))
    g_keyboardManager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kVirtualKeyboardManager, 1));
  else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
    g_pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (!std::strcmp(interface, org_kde_kwin_fake_input_interface.name) && version >= 4)
    g_fakeInput = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t Ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The devices, one kind or the other.
wl_proxy* g_keyboard = nullptr;
zwlr_virtual_pointer_v1* g_pointer = nullptr;

void Key(uint32_t code, uint32_t state) {
  if (g_keyboard) wl_proxy_marshal_flags(g_keyboard, kKey, nullptr, 1, 0, Ms(), code, state);
  else org_kde_kwin_fake_input_keyboard_key(g_fakeInput, code, state);
}
void Motion(int dx, int dy) {
  if (g_pointer) {
    zwlr_virtual_pointer_v1_motion(g_pointer, Ms(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
    zwlr_virtual_pointer_v1_frame(g_pointer);
  } else {
    org_kde_kwin_fake_input_pointer_motion(g_fakeInput, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
  }
}
void Button(uint32_t state) {
  if (g_pointer) {
    zwlr_virtual_pointer_v1_button(g_pointer, Ms(), BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(g_pointer);
  } else {
    org_kde_kwin_fake_input_button(g_fakeInput, BTN_LEFT, state);
  }
}
void Scroll() {
  if (g_pointer) {
    zwlr_virtual_pointer_v1_axis_source(g_pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(g_pointer, Ms(), WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15), 1);
    zwlr_virtual_pointer_v1_frame(g_pointer);
  } else {
    org_kde_kwin_fake_input_axis(g_fakeInput, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(15));
  }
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

// The commands from stdin, each answered once the compositor has it.
int Commands(wl_display* display) {
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int a = 0, b = 0;
    if (!std::strncmp(line, "quit", 4)) break;
    if (std::sscanf(line, "key %d", &a) == 1 || !std::strncmp(line, "key", 3)) {
      uint32_t code = a > 0 ? static_cast<uint32_t>(a) : KEY_SPACE;
      Key(code, WL_KEYBOARD_KEY_STATE_PRESSED);
      Key(code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (std::sscanf(line, "press %d", &a) == 1) {
      Key(static_cast<uint32_t>(a), WL_KEYBOARD_KEY_STATE_PRESSED);
    } else if (std::sscanf(line, "release %d", &a) == 1) {
      Key(static_cast<uint32_t>(a), WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (std::sscanf(line, "move %d %d", &a, &b) == 2) {
      Motion(a, b);
    } else if (std::sscanf(line, "jitter %d", &a) == 1) {
      for (int i = 0; i < a; ++i) {
        Motion(i % 2 ? -1 : 1, 0);
        if (i % 64 == 63 && !Flush(display)) return std::perror("wayland_vinput"), 1;
      }
    } else if (!std::strncmp(line, "click", 5)) {
      Button(WL_POINTER_BUTTON_STATE_PRESSED);
      Button(WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (!std::strncmp(line, "scroll", 6)) {
      Scroll();
    } else {
      std::fprintf(stderr, "wayland_vinput: unknown command: %s", line);
      continue;
    }
    wl_display_roundtrip(display);
    std::printf("done %s", line);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "wayland_vinput: no Wayland display\n"), 1;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, nullptr);
  wl_display_roundtrip(display);
  bool virtualDevices = g_seat && g_keyboardManager && g_pointerManager;
  if (!virtualDevices && !g_fakeInput)
    return std::fprintf(stderr, "wayland_vinput: no seat, virtual keyboard or virtual pointer, nor KWin's fake input\n"),
           1;

  if (!virtualDevices) {
    org_kde_kwin_fake_input_authenticate(g_fakeInput, "drelm tests", "input for the end-to-end tests");
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    return Commands(display);
  }
  // The default keymap (evdev rules, us layout), handed over in memory.
  xkb_context* xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = xkb_keymap_new_from_names(xkb, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return std::fprintf(stderr, "wayland_vinput: no keymap\n"), 1;
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  size_t size = std::strlen(text) + 1;
  int fd = memfd_create("wayland_vinput-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return std::perror("wayland_vinput"), 1;

  g_keyboard = wl_proxy_marshal_flags(g_keyboardManager, 0, &kVirtualKeyboard, 1, 0, g_seat, nullptr);
  wl_proxy_marshal_flags(g_keyboard, kKeymap, nullptr, 1, 0, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                         static_cast<uint32_t>(size));
  g_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_pointerManager, g_seat);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);
  int status = Commands(display);
  if (status) return status;
  wl_proxy_marshal_flags(g_keyboard, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  zwlr_virtual_pointer_v1_destroy(g_pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
