// The lock's keyboard, through xkbcommon with the keymap the compositor
// sends (so the user's layouts and their groups hold), its modifiers as the
// compositor reports them, and dead keys and the Compose key through the
// compose table of the user's locale (LC_ALL, LC_CTYPE, LANG, as libX11
// chooses it). A press becomes the editing key it is or the text it types;
// a key's text is handed over in a small buffer the caller wipes, never in
// a string that could linger in freed memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace Lock {

enum class TKeyKind { Nothing, Text, Enter, Escape, Backspace };

struct TKeyPress {
  TKeyKind Kind = TKeyKind::Nothing;
  char Text[64] = {};  // UTF-8, with Kind Text
  std::size_t Size = 0;
  std::string_view View() const { return {Text, Size}; }
};

// The locale whose compose table applies: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, else "C".
std::string ComposeLocale();

class TXkbKeyboard {
 public:
  // Compose sequences from locale's table ("" for none).
  explicit TXkbKeyboard(const std::string& locale = ComposeLocale());
  ~TXkbKeyboard();
  TXkbKeyboard(const TXkbKeyboard&) = delete;
  TXkbKeyboard& operator=(const TXkbKeyboard&) = delete;

  // A keymap in xkbcommon's text format (what wl_keyboard.keymap carries);
  // false, keeping the last, where it does not compile.
  bool SetKeymap(std::string_view text);
  // A keymap from rules, model, layout, variant and options names (as a
  // compositor's configuration names it).
  bool SetKeymapNames(const char* layout, const char* variant = "", const char* options = "");
  bool HasKeymap() const { return state_ != nullptr; }
  // The modifiers and group as the compositor says they stand.
  void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // The mask of a modifier by its name ("Shift", "Control", "Mod5"); 0 without.
  uint32_t ModifierMask(const char* name) const;
  // A key pressed, by its evdev code (wl_keyboard.key's key).
  TKeyPress Press(uint32_t evdevKey);

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  void Use(xkb_keymap* keymap);
};

}  // namespace Lock
