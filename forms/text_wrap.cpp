// Word wrapping of UTF-8 lines (see text_wrap.h).
#include "forms/text_wrap.h"

namespace Forms {

namespace {

// The end of the character that starts at i: a cut never splits one.
size_t NextCharacter(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

std::vector<std::string> WrapLine(std::string_view line, int width, const TMeasureText& measure) {
  std::vector<std::string> rows;
  while (!line.empty()) {
    if (measure(line) <= width) {
      rows.emplace_back(line);
      return rows;
    }
    // The longest start that fits, at least one character.
    size_t fit = NextCharacter(line, 0);
    while (fit < line.size() && measure(line.substr(0, NextCharacter(line, fit))) <= width)
      fit = NextCharacter(line, fit);
    size_t cut = fit;
    if (fit < line.size() && line[fit] != ' ') {
      // Back to the last blank, unless only blanks stand before it.
      size_t blank = line.substr(0, fit).find_last_of(' ');
      if (blank != std::string_view::npos && line.substr(0, blank).find_first_not_of(' ') != std::string_view::npos)
        cut = blank;
    }
    std::string_view row = line.substr(0, cut);
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    rows.emplace_back(row);
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  if (rows.empty()) rows.emplace_back();
  return rows;
}

}  // namespace Forms
