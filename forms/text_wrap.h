// Word wrapping as a multi-line edit control does it: a line breaks after
// the last blank that still fits; a word wider than the whole width is cut
// where it stops fitting, between two UTF-8 characters. Blanks at a break
// are dropped.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Forms {

using TMeasureText = std::function<int(std::string_view)>;

// The rows one line of text takes at the given width (at least one row,
// empty for an empty line).
std::vector<std::string> WrapLine(std::string_view line, int width, const TMeasureText& measure);

}  // namespace Forms
