#include "forms/text_wrap.h"

namespace Forms {

std::vector<std::string> WrapLine(std::string_view line, int width, const TMeasureText& measure) {
  std::vector<std::string> rows;
  while (!line.empty()) {
    if (measure(line) <= width) {
      rows.emplace_back(line);
      return rows;
    }
    // The longest start that fits, at least one character.
    size_t fit = 1;
    while (fit < line.size() && measure(line.substr(0, fit + 1)) <= width) ++fit;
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
