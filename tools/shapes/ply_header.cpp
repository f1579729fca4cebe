// The least each element can take in the file: in binary the bytes of each
// scalar property and of each list's count (a list may be empty), as text
// two characters for each (a digit and the blank or line end after it).
// A header that is not understood leaves the file to Assimp, unless it does
// not end: Assimp's reader never ends on such a header.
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

}  // namespace

std::string PlyClaimsTooMuch(std::string_view head, uint64_t size) {
  // Whatever follows it on the first line, as Assimp takes it.
  if (head.substr(0, 3) != "ply") return "";
  bool text = false, ended = false, understood = true;
  std::vector<Element> elements;
  size_t at = 0;
  while (!ended) {
    // Assimp's reader never ends on a header that does not.
    size_t line_end = head.find('\n', at);
    if (line_end == std::string_view::npos)
      return head.size() >= size ? "its header does not end (it has no end_header line)"
                                 : "its header does not end within its first " + std::to_string(head.size()) + " bytes";
    std::istringstream words{std::string(head.substr(at, line_end - at))};
    at = line_end + 1;
    std::string word;
    words >> word;
    if (word == "end_header") {
      ended = true;
    } else if (word == "format") {
      words >> word;
      text = word == "ascii";
    } else if (word == "element") {
      Element e;
      std::string count;
      words >> e.Name >> count;
      auto [last, ec] = std::from_chars(count.data(), count.data() + count.size(), e.Count);
      if (ec == std::errc::result_out_of_range) e.Count = UINT64_MAX;
      else if (ec != std::errc() || last != count.data() + count.size()) understood = false;
      elements.push_back(e);
    } else if (word == "property" && !elements.empty()) {
      std::string type;
      words >> type;
      if (type == "list") words >> type;  // the count's type comes first
      uint64_t bytes = TypeBytes(type);
      if (bytes == 0) understood = false;
      elements.back().Least += text ? 2 : bytes;
    }
  }
  if (!understood) return "";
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
