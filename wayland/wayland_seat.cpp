// The seat's keyboard and pointer, taken as the seat gains them (a virtual
// or newly plugged device makes them appear while the saver runs) and let
// go as it loses them. Every event on a saver surface goes to the front
// door as a TSurfaceInput, the pointer's with the view on the surface it is
// on (the surface's user data is its output's record); the keys already held when a surface gains the
// keyboard are not presses, so keyboard.enter says nothing. The pointer's
// enter hides the cursor over the saver. The keymap, each key by its code
// and the modifiers go to the front door as well, for the lock's prompt.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "wayland/wayland_backend.h"

namespace Wayland {

namespace {

void Tell(TSurfaceInput input, TOutputView* on = nullptr, double x = 0, double y = 0) {
  State().events->Input(input, on, x, y);
}

// The keymap is handed on for the front door that reads keys (the lock),
// mapped read-only for as long as it takes to read it.
void KeyboardKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      State().events->Keymap(static_cast<const char*>(text), size);
      munmap(text, size);
    }
  }
  close(fd);
}
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  Tell(pressed ? TSurfaceInput::KeyPress : TSurfaceInput::KeyRelease);
  State().events->Key(key, pressed);
}
void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                       uint32_t group) {
  State().events->Modifiers(depressed, latched, locked, group);
}
void KeyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeat};

// A surface destroyed while the event came is null here.
void PointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  auto* output = surface ? static_cast<TOutput*>(wl_surface_get_user_data(surface)) : nullptr;
  TOutput*& on = State().seat.pointerOn;
  on = output && output->surface == surface ? output : nullptr;
  if (on) Tell(TSurfaceInput::PointerEnter, on->view, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { State().seat.pointerOn = nullptr; }
void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  if (TOutput* on = State().seat.pointerOn)
    Tell(TSurfaceInput::PointerMotion, on->view, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
  Tell(state == WL_POINTER_BUTTON_STATE_PRESSED ? TSurfaceInput::ButtonPress : TSurfaceInput::ButtonRelease);
}
void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) { Tell(TSurfaceInput::Scroll); }
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void PointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener = {PointerEnter,      PointerLeave,        PointerMotion,
                                              PointerButton,     PointerAxis,         PointerFrame,
                                              PointerAxisSource, PointerAxisStop,     PointerAxisDiscrete,
                                              PointerAxisValue120};

void ReleaseKeyboard() {
  TSeat& state = State().seat;
  if (!state.keyboard) return;
  if (wl_keyboard_get_version(state.keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(state.keyboard);
  else wl_keyboard_destroy(state.keyboard);
  state.keyboard = nullptr;
}

void ReleasePointer() {
  TSeat& state = State().seat;
  if (!state.pointer) return;
  if (wl_pointer_get_version(state.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(state.pointer);
  else wl_pointer_destroy(state.pointer);
  state.pointer = nullptr;
  state.pointerOn = nullptr;
}

void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  TSeat& state = State().seat;
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !state.keyboard) {
    state.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(state.keyboard, &kKeyboardListener, nullptr);
  } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD)) {
    ReleaseKeyboard();
  }
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !state.pointer) {
    state.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(state.pointer, &kPointerListener, nullptr);
  } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER)) {
    ReleasePointer();
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

}  // namespace

void BindSeat(uint32_t global, uint32_t version) {
  TSeat& state = State().seat;
  if (state.seat) return;  // the first seat is the user's
  state.seat =
      static_cast<wl_seat*>(wl_registry_bind(State().registry, global, &wl_seat_interface, std::min(version, 5u)));
  wl_seat_add_listener(state.seat, &kSeatListener, nullptr);
}

void SurfaceLeft(TOutput& output) {
  if (State().seat.pointerOn == &output) State().seat.pointerOn = nullptr;
}

void ReleaseSeat() {
  TSeat& state = State().seat;
  ReleaseKeyboard();
  ReleasePointer();
  if (!state.seat) return;
  if (wl_seat_get_version(state.seat) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(state.seat);
  else wl_seat_destroy(state.seat);
  state.seat = nullptr;
}

}  // namespace Wayland
