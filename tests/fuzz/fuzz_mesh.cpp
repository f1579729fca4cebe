// Fuzzes from-mesh past the file format: any model the reader can hand over
// (positions that may be NaN, infinite or huge, flat or repeated triangles,
// colours, texture coordinates outside 0..1, small textures) and any options
// give either a message or a shape of distinct points within the view's
// reach, the same shape every time for the same input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/shapes/mesh_sampling.h"

namespace {

using ShapesTool::Model;
using ShapesTool::Surface;
using ShapesTool::Texture;

// Any 32-bit pattern: a file's floats may be anything.
float RawFloat(FuzzedDataProvider& in) {
  uint32_t bits = in.ConsumeIntegral<uint32_t>();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

Model ModelFrom(FuzzedDataProvider& in) {
  Model model;
  const int textures = in.ConsumeIntegralInRange(0, 2);
  for (int k = 0; k < textures; ++k) {
    Texture t;
    t.Width = in.ConsumeIntegralInRange(1, 8);
    t.Height = in.ConsumeIntegralInRange(1, 8);
    t.Rgb = in.ConsumeBytes<uint8_t>(static_cast<size_t>(t.Width * t.Height * 3));
    t.Rgb.resize(static_cast<size_t>(t.Width * t.Height * 3));
    model.Textures.push_back(std::move(t));
  }
  const int surfaces = in.ConsumeIntegralInRange(1, 3);
  for (int k = 0; k < surfaces && in.remaining_bytes() > 0; ++k) {
    Surface s;
    const size_t vertices = in.ConsumeIntegralInRange<size_t>(0, 600);
    const bool coloured = in.ConsumeBool(), mapped = in.ConsumeBool();
    for (size_t v = 0; v < vertices && in.remaining_bytes() > 0; ++v) {
      s.Positions.push_back({RawFloat(in), RawFloat(in), RawFloat(in)});
      if (coloured) s.Colours.push_back({double(in.ConsumeIntegral<uint8_t>()), double(in.ConsumeIntegral<uint8_t>()),
                                         double(in.ConsumeIntegral<uint8_t>())});
      if (mapped) s.Uvs.push_back({RawFloat(in), RawFloat(in)});
    }
    const size_t triangles = s.Positions.empty() ? 0 : in.ConsumeIntegralInRange<size_t>(0, 800);
    const uint32_t last = static_cast<uint32_t>(s.Positions.size() - 1);
    for (size_t t = 0; t < triangles && in.remaining_bytes() > 0; ++t)
      s.Triangles.push_back({in.ConsumeIntegralInRange<uint32_t>(0, last), in.ConsumeIntegralInRange<uint32_t>(0, last),
                             in.ConsumeIntegralInRange<uint32_t>(0, last)});
    if (in.ConsumeBool())
      s.Diffuse = ShapesTool::Col{double(in.ConsumeIntegral<uint8_t>()), double(in.ConsumeIntegral<uint8_t>()),
                                 double(in.ConsumeIntegral<uint8_t>())};
    s.TextureIndex = in.ConsumeIntegralInRange(-1, static_cast<int>(model.Textures.size()) - 1);
    model.Surfaces.push_back(std::move(s));
  }
  return model;
}

ShapesTool::Options OptionsFrom(FuzzedDataProvider& in) {
  ShapesTool::Options options;
  options.Seed = in.ConsumeIntegral<uint32_t>();
  options.Points = static_cast<ShapesTool::PointSource>(in.ConsumeIntegralInRange(0, 2));
  const auto& ramps = ShapesTool::RampNames();
  const size_t ramp = in.ConsumeIntegralInRange<size_t>(0, ramps.size());
  if (ramp < ramps.size()) options.Ramp = ramps[ramp];
  // The turns as the command line gives them, through its own parser.
  std::vector<ShapesTool::Turn> turns;
  if (ShapesTool::ParseTurns(in.ConsumeRandomLengthString(40), turns)) options.Rotate = turns;
  return options;
}

bool Same(const Drelmu::TShape& a, const Drelmu::TShape& b) {
  return std::memcmp(a.Points, b.Points, sizeof a.Points) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const ShapesTool::Options options = OptionsFrom(in);
  const Model model = ModelFrom(in);
  std::string error;
  auto shape = ShapesTool::ShapeFromModel(model, options, error);
  if (!shape) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const Drelmu::TShapePoint& p : shape->Points) {
    // Fitted into a reach of 180 units, then rounded to whole units.
    const double reach = std::sqrt(double(p.X) * p.X + double(p.Y) * p.Y + double(p.Z) * p.Z);
    if (reach > 180 + 1 || p.Spare != 0) std::abort();
  }
  std::string again_error;
  auto again = ShapesTool::ShapeFromModel(model, options, again_error);
  if (!again || !Same(*shape, *again)) std::abort();
  return 0;
}
