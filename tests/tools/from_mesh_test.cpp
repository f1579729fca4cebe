// From a model to a shape, on models made in memory: even spacing, the fit
// into the view, the point order, the colour sources, repeatability and the
// models too degenerate to give 360 distinct points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

// FNV-1a of a shape's bytes.
uint64_t Digest(const Drelmu::TShape& s) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t k = 0; k < sizeof s; ++k) h = (h ^ reinterpret_cast<const uint8_t*>(&s)[k]) * 1099511628211ULL;
  return h;
}

TEST(FromMesh, AModelAndASeedGiveTheShapeTheyAlwaysGave) {
  // Shapes that files already made hold: the draw, the thinning and the
  // order must not drift. Two boxes with a flat triangle and an empty mesh
  // between them, one with vertex colours; and a cloud of vertices, whose
  // spacing the thinning estimates.
  Model boxes;
  boxes.Surfaces.push_back(Box(1, 2, 3));
  for (V3& p : boxes.Surfaces[0].Positions) boxes.Surfaces[0].Colours.push_back({p.x * 100 + 128, p.y * 50 + 128, 40});
  boxes.Surfaces[0].Triangles.push_back({0, 0, 1});
  boxes.Surfaces.push_back(Surface{});
  boxes.Surfaces.push_back(Box(0.5, 0.5, 0.5));
  for (V3& p : boxes.Surfaces[2].Positions) p = p + V3{2, 1, 0};
  boxes.Surfaces[2].Diffuse = Col{200, 30, 90};
  Surface cloud;
  for (int i = 0; i < 3000; ++i)
    cloud.Positions.push_back({std::cos(i * 0.37) * (1 + i % 7), i * 0.001, std::sin(i * 0.37)});
  Options fire;
  fire.Seed = 12345;
  fire.Ramp = "fire";
  struct Case {
    const char* name;
    Model model;
    Options options;
    uint64_t digest;
  };
  const Case cases[] = {
      {"boxes", boxes, {}, 0xde42479a17a62987},
      {"boxes, another seed and a ramp", boxes, fire, 0x060185dbd6b5a1dd},
      {"a cloud", One(cloud), {}, 0x15d5bca81947b855},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Digest(Shape(c.model, c.options)), c.digest) << std::hex << Digest(Shape(c.model, c.options));
  }
}

// The elimination the plain way, every pair against every other and an
// ordered set for the queue: what the grid and the heap must match.
std::vector<size_t> PlainElimination(const std::vector<V3>& points, size_t keep, double area) {
  const size_t n = points.size();
  if (!(area > 0)) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
      double nearest = INFINITY;
      for (size_t j = 0; j < n; ++j)
        if (j != i) nearest = std::min(nearest, ShapesTool::Length(points[i] - points[j]));
      sum += nearest;
    }
    area = 4 * double(n) * (sum / double(n)) * (sum / double(n));
  }
  const double r_max = std::sqrt(area / (2 * std::sqrt(3.0) * double(keep)));
  const double r_min = r_max * (1 - std::pow(double(keep) / double(n), 1.5)) * 0.65;
  std::vector<std::vector<std::pair<size_t, double>>> neighbours(n);
  std::vector<double> w(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      double d = ShapesTool::Length(points[i] - points[j]);
      if (!(d < 2 * r_max)) continue;
      double wij = std::pow(1 - std::max(d, r_min) / (2 * r_max), 8);
      neighbours[i].push_back({j, wij});
      neighbours[j].push_back({i, wij});
      w[i] += wij;
      w[j] += wij;
    }
  auto heavier = [](const std::pair<double, size_t>& a, const std::pair<double, size_t>& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  };
  std::set<std::pair<double, size_t>, decltype(heavier)> queue(heavier);
  for (size_t i = 0; i < n; ++i) queue.insert({w[i], i});
  std::vector<bool> gone(n, false);
  for (size_t left = n; left > keep; --left) {
    size_t i = queue.begin()->second;
    queue.erase(queue.begin());
    gone[i] = true;
    for (auto [j, wij] : neighbours[i])
      if (!gone[j]) {
        queue.erase({w[j], j});
        w[j] -= wij;
        queue.insert({w[j], j});
      }
  }
  std::vector<size_t> kept;
  for (size_t i = 0; i < n; ++i)
    if (!gone[i]) kept.push_back(i);
  return kept;
}

TEST(FromMesh, ThinningKeepsWhatThePlainEliminationKeeps) {
  ShapesTool::Jitter jitter(7);
  std::vector<V3> sphere, square, clumps, broken, outlier;
  for (int i = 0; i < 2880; ++i)
    sphere.push_back(ShapesTool::Normalized({jitter.Gauss(), jitter.Gauss(), jitter.Gauss()}) * 3);
  for (int i = 0; i < 600; ++i) square.push_back({jitter.Uniform(), jitter.Uniform(), 0});
  // Points on top of each other, whose weights tie.
  for (int i = 0; i < 600; ++i) clumps.push_back({double(i % 40 / 8), double(i % 8), 1});
  // Points that are no numbers are close to none.
  broken = square;
  for (size_t i = 0; i < broken.size(); i += 50) broken[i] = {i % 100 ? NAN : INFINITY, 0, 0};
  // Spread too wide for the grid: paired one with another.
  outlier = square;
  outlier.back() = {1e9, 0, 0};
  struct Case {
    const char* name;
    const std::vector<V3>& points;
    size_t keep;
    double area;
  };
  const Case cases[] = {
      {"a sphere", sphere, 360, 4 * std::numbers::pi * 9},
      {"a square", square, 75, 1},
      {"its area estimated", square, 75, 0},
      {"clumps", clumps, 30, 20},
      {"no numbers", broken, 75, 1},
      {"an outlier", outlier, 75, 1},
      {"all kept", square, 600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShapesTool::EliminateSamples(c.points, c.keep, c.area), PlainElimination(c.points, c.keep, c.area));
  }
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
