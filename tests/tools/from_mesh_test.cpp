// From a model to a shape, on models made in memory: even spacing, the fit
// into the view, the point order, the colour sources, repeatability and the
// models too degenerate to give 360 distinct points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/shapes/geometry.h"
#include "tools/shapes/mesh_sampling.h"

using ShapesTool::Col;
using ShapesTool::Model;
using ShapesTool::Options;
using ShapesTool::Surface;
using ShapesTool::V3;

namespace {

// A box of the given size about the origin, two triangles a face.
Surface Box(double sx, double sy, double sz) {
  Surface s;
  for (int k = 0; k < 8; ++k) s.Positions.push_back({(k & 1 ? 0.5 : -0.5) * sx, (k & 2 ? 0.5 : -0.5) * sy, (k & 4 ? 0.5 : -0.5) * sz});
  const uint32_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& q : quads) {
    s.Triangles.push_back({q[0], q[1], q[2]});
    s.Triangles.push_back({q[0], q[2], q[3]});
  }
  return s;
}

Model One(Surface s) {
  Model m;
  m.Surfaces.push_back(std::move(s));
  return m;
}

Drelmu::TShape Shape(const Model& model, const Options& options = {}) {
  std::string error;
  auto shape = ShapesTool::ShapeFromModel(model, options, error);
  EXPECT_TRUE(shape) << error;
  return shape.value_or(Drelmu::TShape{});
}

V3 At(const Drelmu::TShapePoint& p) { return {double(p.X), double(p.Y), double(p.Z)}; }

double NearestOther(const Drelmu::TShape& s, int i) {
  double best = INFINITY;
  for (int j = 0; j < Drelmu::kPointsPerShape; ++j)
    if (j != i) best = std::min(best, ShapesTool::Length(At(s.Points[i]) - At(s.Points[j])));
  return best;
}

TEST(FromMesh, SpreadsPointsEvenlyOverTheSurface) {
  // A cube fitted into the view has sides of 2 x 180 / sqrt(3); 360 points
  // packed as densely as disks can be lie 2 r apart, with r from the area.
  Drelmu::TShape s = Shape(One(Box(1, 1, 1)));
  const double side = 2 * ShapesTool::kFitRadius / std::sqrt(3.0);
  const double spacing = 2 * std::sqrt(6 * side * side / (2 * std::sqrt(3.0) * 360));
  double closest = INFINITY, loneliest = 0;
  int on_face[6] = {};
  for (int i = 0; i < Drelmu::kPointsPerShape; ++i) {
    double d = NearestOther(s, i);
    closest = std::min(closest, d);
    loneliest = std::max(loneliest, d);
    const auto& p = s.Points[i];
    double m = std::max({std::abs(p.X), std::abs(p.Y), std::abs(p.Z)});
    int face = std::abs(p.X) == m ? (p.X > 0) : std::abs(p.Y) == m ? 2 + (p.Y > 0) : 4 + (p.Z > 0);
    ++on_face[face];
  }
  // No clumps: random points would have pairs a few units apart.
  EXPECT_GT(closest, 0.45 * spacing);
  // No holes: no point far from all others.
  EXPECT_LT(loneliest, 1.3 * spacing);
  // Area-weighted: each face holds its sixth, give or take the edges.
  for (int n : on_face) EXPECT_NEAR(n, 60, 10);
}

TEST(FromMesh, FitsIntoTheViewInThePointOrder) {
  Model model = One(Box(100, 400, 60));
  for (V3& p : model.Surfaces[0].Positions) p = p + V3{1000, -50, 7};  // off centre
  Drelmu::TShape s = Shape(model);
  double reach = 0;
  int32_t lo[3] = {1 << 30, 1 << 30, 1 << 30}, hi[3] = {-(1 << 30), -(1 << 30), -(1 << 30)};
  for (const auto& p : s.Points) {
    reach = std::max(reach, ShapesTool::Length(At(p)));
    const int32_t c[3] = {p.X, p.Y, p.Z};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
  }
  EXPECT_LE(reach, ShapesTool::kFitRadius + 1);
  EXPECT_GE(reach, ShapesTool::kFitRadius - 2);
  for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(lo[a] + hi[a]), 2) << "axis " << a << " is centred";
  EXPECT_GT(hi[1] - lo[1], 300);  // tall as the model is
  // Top down in layers of 20, each by bearing.
  using ShapesTool::kLayerPoints;
  for (int layer = 0; layer + 1 < ShapesTool::kLayers; ++layer) {
    int lowest = 1 << 30, next_highest = -(1 << 30);
    for (int k = 0; k < kLayerPoints; ++k) {
      lowest = std::min(lowest, s.Points[layer * kLayerPoints + k].Y);
      next_highest = std::max(next_highest, s.Points[(layer + 1) * kLayerPoints + k].Y);
    }
    EXPECT_GE(lowest, next_highest) << "layer " << layer;
    for (int k = 1; k < kLayerPoints; ++k) {
      const auto& a = s.Points[layer * kLayerPoints + k - 1];
      const auto& b = s.Points[layer * kLayerPoints + k];
      EXPECT_LE(std::atan2(a.Z, a.X), std::atan2(b.Z, b.X)) << "point " << layer * kLayerPoints + k;
    }
  }
}

TEST(FromMesh, TheSameSeedGivesTheSameShape) {
  Model model = One(Box(1, 2, 3));
  Options a, b;
  b.Seed = 2;
  auto bytes = [](const Drelmu::TShape& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); };
  EXPECT_EQ(bytes(Shape(model, a)), bytes(Shape(model, a)));
  EXPECT_NE(bytes(Shape(model, a)), bytes(Shape(model, b)));
}

TEST(FromMesh, TurnsTheModelBeforeFittingIt) {
  // A tall post laid down by x90 lies along z; y-90 after that brings it along x.
  struct Case {
    std::string turns;
    int long_axis;
  };
  const Case cases[] = {{"", 1}, {"x90", 2}, {"x-90", 2}, {"x90,y90", 0}, {"z90", 0}, {"Y45,y-45", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    Options o;
    ASSERT_TRUE(c.turns.empty() || ShapesTool::ParseTurns(c.turns, o.Rotate));
    Drelmu::TShape s = Shape(One(Box(10, 300, 10)), o);
    int32_t extent[3] = {};
    for (const auto& p : s.Points) {
      extent[0] = std::max(extent[0], std::abs(p.X));
      extent[1] = std::max(extent[1], std::abs(p.Y));
      extent[2] = std::max(extent[2], std::abs(p.Z));
    }
    for (int a = 0; a < 3; ++a)
      if (a != c.long_axis) {
        EXPECT_LT(extent[a] * 10, extent[c.long_axis]) << "axis " << a;
      }
  }
}

TEST(FromMesh, ParsesTurns) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::pair<char, double>> turns;
  };
  const Case cases[] = {
      {"x90", true, {{'x', 90}}},
      {"x90,y-45", true, {{'x', 90}, {'y', -45}}},
      {"Z12.5", true, {{'z', 12.5}}},
      {"", false, {}},
      {"x", false, {}},
      {"w90", false, {}},
      {"x90,", false, {}},
      {"x 90", false, {}},
      {"x90deg", false, {}},
      {"xinf", false, {}},
      {"x90;y10", false, {}},
      // Plain decimal degrees within a whole turn either way.
      {"x-360,y360", true, {{'x', -360}, {'y', 360}}},
      {"x+45", true, {{'x', 45}}},
      {"y0.25", true, {{'y', 0.25}}},
      {"x360.5", false, {}},
      {"x-361", false, {}},
      {"x0x10", false, {}},
      {"x1e308", false, {}},
      {"x1e2", false, {}},
      {"xnan", false, {}},
      {"x.5", false, {}},
      {"x5.", false, {}},
      {"x-", false, {}},
      {"x+-5", false, {}},
      {"x--5", false, {}},
      {"x9999999999999999999999", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ShapesTool::Turn> turns;
    ASSERT_EQ(ShapesTool::ParseTurns(c.text, turns), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(turns.size(), c.turns.size());
    for (size_t k = 0; k < turns.size(); ++k) {
      EXPECT_EQ(turns[k].Axis, c.turns[k].first);
      EXPECT_EQ(turns[k].Degrees, c.turns[k].second);
    }
  }
}

TEST(FromMesh, ColoursComeFromTheModelElseFromARamp) {
  // One face of a box (the top, y = 0.5) painted per source; the points on
  // it must carry that colour.
  Surface coloured = Box(1, 1, 1);
  coloured.Colours.assign(8, Col{200, 10, 10});
  for (int k : {2, 3, 6, 7}) coloured.Colours[k] = {10, 200, 10};  // the top corners
  Surface diffuse = Box(1, 1, 1);
  diffuse.Diffuse = Col{30, 60, 90};
  Surface textured = Box(1, 1, 1);
  for (const V3& p : textured.Positions) textured.Uvs.push_back({p.y > 0 ? 0.75f : 0.25f, 0.5f});
  textured.TextureIndex = 0;
  ShapesTool::Texture halves{2, 1, {255, 255, 0, 0, 0, 255}};  // yellow on the left, blue on the right
  struct Case {
    const char* name;
    Surface surface;
    std::string ramp;
    Col top, bottom;
  };
  const Case cases[] = {
      {"vertex colours", coloured, "", {10, 200, 10}, {200, 10, 10}},
      {"material colour", diffuse, "", {30, 60, 90}, {30, 60, 90}},
      {"texture", textured, "", {0, 0, 255}, {255, 255, 0}},
      {"no colour: rainbow", Box(1, 1, 1), "", ShapesTool::RampColour("rainbow", 1), ShapesTool::RampColour("rainbow", 0)},
      {"a ramp over the model's colours", coloured, "ice", ShapesTool::RampColour("ice", 1), ShapesTool::RampColour("ice", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = One(c.surface);
    model.Textures.push_back(halves);
    Options o;
    o.Ramp = c.ramp;
    Drelmu::TShape s = Shape(model, o);
    int32_t top = -(1 << 30), bottom = 1 << 30;
    for (const auto& p : s.Points) top = std::max(top, p.Y), bottom = std::min(bottom, p.Y);
    for (const auto& p : s.Points) {
      if (p.Y != top && p.Y != bottom) continue;
      Col want = p.Y == top ? c.top : c.bottom;
      EXPECT_NEAR(p.R, want.r, 1.5);
      EXPECT_NEAR(p.G, want.g, 1.5);
      EXPECT_NEAR(p.B, want.b, 1.5);
    }
  }
}

TEST(FromMesh, PointCloudsUseTheirVertices) {
  // 1000 points on a helix: no faces, so the vertices are the points.
  Surface cloud;
  for (int i = 0; i < 1000; ++i) cloud.Positions.push_back({std::cos(i * 0.05), i * 0.002, std::sin(i * 0.05)});
  Drelmu::TShape s = Shape(One(cloud));
  std::set<std::tuple<int, int, int>> distinct;
  for (const auto& p : s.Points) {
    distinct.insert({p.X, p.Y, p.Z});
    // On the helix's cylinder, scaled.
    EXPECT_NEAR(std::hypot(p.X, p.Z) / ShapesTool::kFitRadius, 1 / std::hypot(1.0, 1.0), 0.05);
  }
  EXPECT_EQ(distinct.size(), 360u);
  // A mesh's vertices on request: a box has only 8.
  Options vertices;
  vertices.Points = ShapesTool::PointSource::Vertices;
  std::string error;
  EXPECT_FALSE(ShapesTool::ShapeFromModel(One(Box(1, 1, 1)), vertices, error));
  EXPECT_EQ(error, "it has 8 distinct vertices; 360 distinct points cannot be placed on them");
}

TEST(FromMesh, RefusesModelsThatGiveNo360DistinctPoints) {
  Surface flat;  // every triangle on one line
  for (int k = 0; k < 4; ++k) flat.Positions.push_back({double(k), 2.0 * k, 0});
  flat.Triangles = {{0, 1, 2}, {1, 2, 3}, {0, 0, 1}};
  Surface needle = Box(1e-9, 1, 1e-9);  // 360 points along a line rounded to whole units
  Surface duplicates;
  for (int k = 0; k < 5000; ++k) duplicates.Positions.push_back({double(k % 100), 0, 0});
  Surface broken = Box(1, 1, 1);
  for (V3& p : broken.Positions) p.x = NAN;
  Options surface;
  surface.Points = ShapesTool::PointSource::Surface;
  struct Case {
    const char* name;
    Model model;
    Options options;
    std::string error;
  };
  const Case cases[] = {
      {"nothing", Model{}, {}, "it holds no geometry (no vertices)"},
      {"an empty mesh", One(Surface{}), {}, "it holds no geometry (no vertices)"},
      {"flat faces", One(flat), {}, "its faces enclose no area"},
      {"faces of no number", One(broken), {}, "its faces enclose no area"},
      {"a needle", One(needle), {}, "it is too thin or too small beside its extent"},
      {"repeated vertices", One(duplicates), {}, "it has 100 distinct vertices"},
      {"surface of a cloud", One(duplicates), surface, "it has no faces to spread points over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ShapesTool::ShapeFromModel(c.model, c.options, error));
    EXPECT_EQ(error.find(c.error), 0u) << error;
  }
}

}  // namespace
