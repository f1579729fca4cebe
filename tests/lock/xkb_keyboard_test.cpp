// The lock's keyboard on real keymaps (xkb-data's): layouts and their
// groups, the modifiers as a compositor reports them, the editing keys, dead
// keys and the Compose key through the locale's compose table, and the keys
// that type no text.
#include "lock/xkb_keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <string>

namespace {

using Lock::TKeyKind;
using Lock::TXkbKeyboard;

std::string Typed(TXkbKeyboard& keyboard, std::initializer_list<uint32_t> keys) {
  std::string text;
  for (uint32_t key : keys) {
    Lock::TKeyPress press = keyboard.Press(key);
    if (press.Kind == TKeyKind::Text) text += press.View();
  }
  return text;
}

TEST(XkbKeyboard, LayoutsGroupsAndModifiers) {
  struct Case {
    const char* layout;
    const char* variant;
    uint32_t group;
    const char* modifier;
    std::initializer_list<uint32_t> keys;
    const char* text;
  } cases[] = {
      {"us", "", 0, nullptr, {KEY_A, KEY_Z, KEY_Y, KEY_2}, "azy2"},
      {"us", "", 0, "Shift", {KEY_A, KEY_2}, "A@"},
      {"de", "", 0, nullptr, {KEY_Z, KEY_Y, KEY_SEMICOLON}, "yz\xC3\xB6"},
      {"us,ru", "", 1, nullptr, {KEY_A}, "\xD1\x84"},
      {"fr", "", 0, nullptr, {KEY_Q, KEY_2}, "a\xC3\xA9"},
  };
  for (const Case& c : cases) {
    TXkbKeyboard keyboard("C");
    ASSERT_TRUE(keyboard.SetKeymapNames(c.layout, c.variant)) << c.layout;
    keyboard.SetModifiers(c.modifier ? keyboard.ModifierMask(c.modifier) : 0, 0, 0, c.group);
    EXPECT_EQ(Typed(keyboard, c.keys), c.text) << c.layout << " " << (c.modifier ? c.modifier : "");
  }
}

TEST(XkbKeyboard, EditingKeysAndKeysThatTypeNothing) {
  TXkbKeyboard keyboard("C");
  ASSERT_TRUE(keyboard.SetKeymapNames("us"));
  EXPECT_EQ(keyboard.Press(KEY_ENTER).Kind, TKeyKind::Enter);
  EXPECT_EQ(keyboard.Press(KEY_KPENTER).Kind, TKeyKind::Enter);
  EXPECT_EQ(keyboard.Press(KEY_ESC).Kind, TKeyKind::Escape);
  EXPECT_EQ(keyboard.Press(KEY_BACKSPACE).Kind, TKeyKind::Backspace);
  for (uint32_t key : {KEY_LEFTSHIFT, KEY_F1, KEY_LEFT, KEY_TAB}) EXPECT_EQ(keyboard.Press(key).Kind, TKeyKind::Nothing);
  keyboard.SetModifiers(keyboard.ModifierMask("Control"), 0, 0, 0);
  EXPECT_EQ(keyboard.Press(KEY_U).Kind, TKeyKind::Nothing);  // a control character is no text
}

TEST(XkbKeyboard, DeadKeysAndComposeWithTheLocalesTable) {
  TXkbKeyboard keyboard("en_US.UTF-8");
  ASSERT_TRUE(keyboard.SetKeymapNames("us", "intl"));
  // ' is a dead acute in us(intl): it types nothing, then the accented letter.
  EXPECT_EQ(keyboard.Press(KEY_APOSTROPHE).Kind, TKeyKind::Nothing);
  EXPECT_EQ(Typed(keyboard, {KEY_E}), "\xC3\xA9");
  EXPECT_EQ(Typed(keyboard, {KEY_APOSTROPHE, KEY_SPACE}), "'");
  ASSERT_TRUE(keyboard.SetKeymapNames("us", "", "compose:ralt"));
  EXPECT_EQ(Typed(keyboard, {KEY_RIGHTALT, KEY_O, KEY_C}), "\xC2\xA9");
  EXPECT_EQ(Typed(keyboard, {KEY_A}), "a");  // the sequence is over
}

TEST(XkbKeyboard, TheCompositorsKeymapText) {
  TXkbKeyboard source("C");
  ASSERT_TRUE(source.SetKeymapNames("de"));
  // The text a compositor would send: the keymap written out, with its zero byte.
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", "de", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  std::string sent(text, std::strlen(text) + 1);
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);

  TXkbKeyboard keyboard("C");
  EXPECT_FALSE(keyboard.HasKeymap());
  EXPECT_EQ(keyboard.Press(KEY_A).Kind, TKeyKind::Nothing);
  ASSERT_TRUE(keyboard.SetKeymap(sent));
  EXPECT_EQ(Typed(keyboard, {KEY_Z}), "y");
  EXPECT_FALSE(keyboard.SetKeymap("xkb_keymap { nonsense"));
  EXPECT_EQ(Typed(keyboard, {KEY_Z}), "y");  // the last one stays
}

}  // namespace
