// A 3D model as from-mesh needs it, whatever file it came from: triangles and
// vertices in one frame of reference, and where each point's colour comes
// from. The reader fills it (mesh_reader.h); the sampler turns it into a shape
// without knowing any file format, so it is tested on models made in memory.
// A texture the reader finds is decoded only when the points on it are
// coloured, and freed before the next: a model may name many large ones.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/shapes/geometry.h"

namespace ShapesTool {

// A decoded picture, top row first, R, G, B per pixel; or, from the reader,
// one still to be decoded.
struct Texture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
  // Set for a texture still to be decoded: fills a Texture's pixels and
  // returns an empty string, or why it could not (to follow the name in a
  // note, such as "is not beside the model"). Empty for pixels given here.
  std::function<std::string(Texture&)> Decode = nullptr;
  std::string Name = "";  // as the model names it, for that note
  // The texel at (u, v), v upwards as models give it; repeats beyond 0..1.
  Col At(double u, double v) const;
};

// One mesh of the model with its material.
struct Surface {
  std::vector<V3> Positions;                     // the model's frame (node transforms applied)
  std::vector<Col> Colours;                      // per vertex, 0 to 255; empty without vertex colours
  std::vector<std::array<float, 2>> Uvs;         // per vertex; empty without texture coordinates
  std::vector<std::array<uint32_t, 3>> Triangles;  // indices into Positions, all in range
  std::optional<Col> Diffuse;                    // the material's own colour, if it has one
  int TextureIndex = -1;                         // into Model::Textures; used with Uvs
};

struct Model {
  std::vector<Surface> Surfaces;
  std::vector<Texture> Textures;
};

}  // namespace ShapesTool
