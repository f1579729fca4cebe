// Fuzzes the model reader with whole files of the formats users bring most,
// OBJ, PLY, STL and glTF, read by Assimp as from-mesh reads them: every file
// gives either a message or a model whose every index lies within its
// surface and whose colours, texture coordinates and textures are whole
// (each texture decoded, as the sampler decodes it, to pixels or a reason).
// One reader serves every run, as from-mesh keeps one for all its models:
// setting up Assimp's importers costs more than reading a small file.
//
// The kind of file is told from its first bytes, as its name would tell it:
// "ply", "solid" (STL as text) and "glTF" (binary glTF) open their formats,
// "{" a glTF, a header of 80 bytes or more holding a byte that is no text a
// binary STL, and anything else is read as OBJ, which takes any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/shapes/mesh_reader.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

std::string KindOf(std::string_view bytes) {
  if (StartsWith(bytes, "ply")) return "ply";
  if (StartsWith(bytes, "solid")) return "stl";
  if (StartsWith(bytes, "glTF")) return "glb";
  size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '{') return "gltf";
  if (bytes.size() >= 84)
    for (size_t k = 0; k < 80; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[k]);
      if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return "stl";
    }
  return "obj";
}

bool WholePixels(const ShapesTool::Texture& t) {
  return t.Width > 0 && t.Height > 0 && t.Rgb.size() == size_t(t.Width) * size_t(t.Height) * 3;
}

bool Whole(const ShapesTool::Model& model) {
  for (const ShapesTool::Texture& t : model.Textures) {
    ShapesTool::Texture decoded;
    if (!t.Decode ? !WholePixels(t) : t.Decode(decoded).empty() && !WholePixels(decoded)) return false;
  }
  for (const ShapesTool::Surface& s : model.Surfaces) {
    const size_t n = s.Positions.size();
    if ((!s.Colours.empty() && s.Colours.size() != n) || (!s.Uvs.empty() && s.Uvs.size() != n)) return false;
    if (s.TextureIndex < -1 || s.TextureIndex >= static_cast<int>(model.Textures.size())) return false;
    for (const auto& triangle : s.Triangles)
      for (uint32_t i : triangle)
        if (i >= n) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ShapesTool::ModelReader* const reader = new ShapesTool::ModelReader;  // for the whole run
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::vector<std::string> notes;
  auto model = reader->ReadBytes(bytes, KindOf(bytes), error, notes);
  if (!model) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!Whole(*model)) std::abort();
  return 0;
}
