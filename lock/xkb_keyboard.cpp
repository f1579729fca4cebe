// The keyboard (xkb_keyboard.h). A press's keysym goes through the compose
// state first: inside a sequence it types nothing; a finished sequence types
// its text; a cancelled one types nothing, as libX11's input method does.
// Control characters are no text (Control with a letter gives one), so they
// never enter an answer.
#include "lock/xkb_keyboard.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>

namespace Lock {

namespace {

bool IsControl(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// The key's UTF-8, written into press.Text by xkbcommon (size bytes, or
// less than 0), is the press's text where it fits and is no control
// character; otherwise nothing of it stays.
void TakeText(TKeyPress& press, int size) {
  if (size > 0 && static_cast<std::size_t>(size) < sizeof press.Text && !IsControl(press.Text, size)) {
    press.Kind = TKeyKind::Text;
    press.Size = static_cast<std::size_t>(size);
  } else {
    std::memset(press.Text, 0, sizeof press.Text);
  }
}

}  // namespace

std::string ComposeLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

TXkbKeyboard::TXkbKeyboard(const std::string& locale) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ && !locale.empty()) {
    composeTable_ = xkb_compose_table_new_from_locale(context_, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  }
}

TXkbKeyboard::~TXkbKeyboard() {
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(composeTable_);
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

void TXkbKeyboard::Use(xkb_keymap* keymap) {
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  if (compose_) xkb_compose_state_reset(compose_);
}

bool TXkbKeyboard::SetKeymap(std::string_view text) {
  if (!context_) return false;
  // The compositor's text may end with its zero byte.
  while (!text.empty() && text.back() == 0) text.remove_suffix(1);
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  Use(keymap);
  return state_ && keymap_ == keymap;
}

bool TXkbKeyboard::SetKeymapNames(const char* layout, const char* variant, const char* options) {
  if (!context_) return false;
  xkb_rule_names names{"evdev", "pc105", layout, variant, options};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  Use(keymap);
  return state_ && keymap_ == keymap;
}

void TXkbKeyboard::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

uint32_t TXkbKeyboard::ModifierMask(const char* name) const {
  if (!keymap_) return 0;
  xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

TKeyPress TXkbKeyboard::Press(uint32_t evdevKey) {
  TKeyPress press;
  if (!state_) return press;
  xkb_keycode_t code = evdevKey + 8;  // evdev codes are XKB's less 8
  xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
  if (compose_ && xkb_compose_state_feed(compose_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING:
        return press;
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        return press;
      case XKB_COMPOSE_COMPOSED: {
        int size = xkb_compose_state_get_utf8(compose_, press.Text, sizeof press.Text);
        xkb_compose_state_reset(compose_);
        TakeText(press, size);
        return press;
      }
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
    case XKB_KEY_ISO_Enter:
      press.Kind = TKeyKind::Enter;
      return press;
    case XKB_KEY_Escape:
      press.Kind = TKeyKind::Escape;
      return press;
    case XKB_KEY_BackSpace:
      press.Kind = TKeyKind::Backspace;
      return press;
    default:
      break;
  }
  TakeText(press, xkb_state_key_get_utf8(state_, code, press.Text, sizeof press.Text));
  return press;
}

}  // namespace Lock
