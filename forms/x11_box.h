// The layout of the message and error boxes on X11, apart from their window
// so the tests can measure it on a real server: the text's lines, wrapped
// within the screen, and where the text and the button stand. X11 code only.
#pragma once
#include <string>
#include <vector>

namespace Forms::X11 {

struct TBoxLayout {
  std::string Text;                // the text as shown: invalid bytes as U+FFFD
  std::vector<std::string> Lines;  // its rows, each within the box
  int Width = 0, Height = 0;       // the box's window
  int TextX = 0, TextY = 0, ButtonX = 0, ButtonY = 0;
};

// The text's own lines, each wrapped as an edit control wraps (at a blank,
// anywhere in a word with none) where it is wider than the box may be: at
// most three quarters of the screen's width.
TBoxLayout LayOutBox(const std::string& text, bool hasIcon);

}  // namespace Forms::X11
