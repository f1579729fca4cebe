// The header is read as the PLY format has it, line by line: "ply", the
// format, comments, elements with their counts and properties with their
// types, and end_header; any other line is damage. The least each element
// can take in the file: in binary the bytes of each scalar property and of
// each list's count (a list may be empty), as text two characters for each
// (a digit and the blank or line end after it).
#include "tools/shapes/ply_header.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <vector>

namespace ShapesTool {

namespace {

// Bytes of each PLY scalar type; 0 for a name that is none.
uint64_t TypeBytes(const std::string& type) {
  static const std::map<std::string, uint64_t> sizes = {
      {"char", 1},  {"uchar", 1},  {"int8", 1},  {"uint8", 1},  {"short", 2},   {"ushort", 2},  {"int16", 2},
      {"uint16", 2}, {"int", 4},   {"uint", 4},  {"int32", 4},  {"uint32", 4},  {"float", 4},   {"float32", 4},
      {"double", 8}, {"float64", 8}};
  auto found = sizes.find(type);
  return found == sizes.end() ? 0 : found->second;
}

struct Element {
  std::string Name;
  uint64_t Count = 0;
  uint64_t Least = 0;  // bytes of one element at the least
};

// The words of a line.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads one line of the header into elements; false when it is no line of
// a PLY header.
bool TakeLine(const std::vector<std::string>& w, bool& text, std::vector<Element>& elements) {
  if (w.empty() || w[0] == "comment" || w[0] == "obj_info") return true;
  if (w[0] == "format") {
    if (w.size() != 3 || (w[1] != "ascii" && w[1] != "binary_little_endian" && w[1] != "binary_big_endian")) return false;
    text = w[1] == "ascii";
    return true;
  }
  if (w[0] == "element") {
    if (w.size() != 3) return false;
    Element e{w[1]};
    const char* first = w[2].data();
    const char* last = first + w[2].size();
    auto [end, ec] = std::from_chars(first, last, e.Count);
    if (ec == std::errc::result_out_of_range && end == last) e.Count = UINT64_MAX;  // claims too much, below
    else if (ec != std::errc() || end != last) return false;
    elements.push_back(e);
    return true;
  }
  if (w[0] == "property") {
    if (elements.empty()) return false;
    const bool list = w.size() == 5 && w[1] == "list";
    if (!list && w.size() != 3) return false;
    const uint64_t bytes = TypeBytes(w[1 + list]);  // a list's count comes first
    if (bytes == 0 || (list && TypeBytes(w[3]) == 0)) return false;
    elements.back().Least += text ? 2 : bytes;
    return true;
  }
  return false;
}

}  // namespace

std::string PlyHeaderProblem(std::string_view head, uint64_t size) {
  // Whatever follows it on the first line, as Assimp takes it.
  if (head.substr(0, 3) != "ply") return "";
  bool text = false;
  std::vector<Element> elements;
  size_t at = 0;
  for (int number = 1;; ++number) {
    const size_t end = head.find('\n', at);
    if (end == std::string_view::npos)
      return head.size() >= size ? "its header does not end (it has no end_header line)"
                                 : "its header does not end within its first " + std::to_string(head.size()) + " bytes";
    const std::vector<std::string> words = Words(head.substr(at, end - at));
    at = end + 1;
    if (number == 1) {
      if (words.size() != 1 || words[0] != "ply") return "its header is damaged at line 1";
      continue;
    }
    if (words.size() == 1 && words[0] == "end_header") break;
    if (!TakeLine(words, text, elements)) return "its header is damaged at line " + std::to_string(number);
  }
  const uint64_t after = size - std::min<uint64_t>(size, at);
  // As text the last number may end the file without a line end.
  const uint64_t room = text ? after + 1 : after;
  uint64_t least = 0;
  for (const Element& e : elements) {
    if (e.Least != 0 && e.Count > (room - least) / e.Least)
      return "its header claims " + std::to_string(e.Count) + " of the element \"" + e.Name + "\", more than the " +
             std::to_string(after) + " bytes after it can hold";
    least += e.Count * e.Least;
  }
  return "";
}

}  // namespace ShapesTool
