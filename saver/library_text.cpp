// The library's text form, which drelm-shapes reads and writes: the reader
// accepts only whole decimal numbers and names the line of every mistake.
// The saver links none of it.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <sstream>

#include "saver/library_format.h"

namespace Drelmu {

namespace {

// Strips a comment; reports whether anything but blanks was before it, and
// whether the line had a comment at all.
std::string Content(const std::string& line, bool& had_comment) {
  size_t hash = line.find('#');
  had_comment = hash != std::string::npos;
  return line.substr(0, hash);
}

// An optional sign and at least one decimal digit, nothing else.
bool IsWholeNumber(const std::string& word) {
  size_t k = word[0] == '-' || word[0] == '+' ? 1 : 0;
  if (k == word.size()) return false;
  return std::all_of(word.begin() + static_cast<long>(k), word.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isspace(ch); });
}

}  // namespace

std::optional<std::vector<TShape>> ParseText(std::istream& in, const std::string& name, std::string& error) {
  std::vector<TShape> shapes;
  std::vector<TShapePoint> current;
  int line_number = 0, shape_line = 0;
  auto fail = [&](int line, const std::string& what) {
    error = name + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  // Ends the shape being read; last_line is its last point's line.
  int last_line = 0;
  auto finish = [&]() -> bool {
    if (current.empty()) return true;
    if (current.size() != static_cast<size_t>(kPointsPerShape)) {
      error = name + ":" + std::to_string(last_line) + ": shape " + std::to_string(shapes.size() + 1) +
              " (from line " + std::to_string(shape_line) + ") has " + std::to_string(current.size()) +
              " points; a shape needs exactly " + std::to_string(kPointsPerShape);
      return false;
    }
    shapes.emplace_back();
    std::copy(current.begin(), current.end(), shapes.back().Points);
    current.clear();
    return true;
  };
  std::string line;
  while (std::getline(in, line)) {
    ++line_number;
    bool had_comment = false;
    std::string text = Content(line, had_comment);
    if (IsBlank(text)) {
      if (!had_comment && !finish()) return std::nullopt;
      continue;
    }
    std::istringstream fields(text);
    long long v[6];
    int count = 0;
    std::string word;
    // Too many digits for any range is a range error, told after the count
    // of numbers is known to be right.
    int too_long = -1;
    std::string too_long_word;
    while (fields >> word) {
      if (!IsWholeNumber(word)) return fail(line_number, "\"" + word + "\" is not a whole number");
      if (count < 6) {
        errno = 0;
        v[count] = std::strtoll(word.c_str(), nullptr, 10);
        if (errno == ERANGE && too_long < 0) {
          too_long = count;
          too_long_word = word;
        }
      }
      ++count;
    }
    if (count != 6)
      return fail(line_number, "expected 6 numbers \"x y z r g b\", found " + std::to_string(count));
    const char* names[6] = {"x", "y", "z", "red", "green", "blue"};
    for (int k = 0; k < 6; ++k) {
      long long limit = k < 3 ? kMaxTextCoordinate : 255, low = k < 3 ? -kMaxTextCoordinate : 0;
      if (k == too_long || v[k] < low || v[k] > limit)
        return fail(line_number, std::string(names[k]) + " " + (k == too_long ? too_long_word : std::to_string(v[k])) +
                                     " is out of range (" + std::to_string(low) + " to " + std::to_string(limit) + ")");
    }
    if (current.empty()) shape_line = line_number;
    if (current.size() == static_cast<size_t>(kPointsPerShape))
      return fail(line_number, "shape " + std::to_string(shapes.size() + 1) + " (from line " +
                                   std::to_string(shape_line) + ") has more than " +
                                   std::to_string(kPointsPerShape) + " points; end each shape with a blank line");
    current.push_back({static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                       static_cast<uint8_t>(v[3]), static_cast<uint8_t>(v[4]), static_cast<uint8_t>(v[5]), 0});
    last_line = line_number;
  }
  if (!finish()) return std::nullopt;
  return shapes;
}

std::string FormatText(const std::vector<TShape>& shapes) {
  std::string text;
  text.reserve(shapes.size() * kPointsPerShape * 24);
  for (size_t k = 0; k < shapes.size(); ++k) {
    if (k) text += '\n';
    for (const TShapePoint& p : shapes[k].Points) {
      for (long long v : {static_cast<long long>(p.X), static_cast<long long>(p.Y), static_cast<long long>(p.Z)}) {
        text += std::to_string(v);
        text += ' ';
      }
      text += std::to_string(p.R) + ' ' + std::to_string(p.G) + ' ' + std::to_string(p.B) + '\n';
    }
  }
  return text;
}

}  // namespace Drelmu
