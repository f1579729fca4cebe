// Sampling by sample elimination (Yuksel's weights) from area-weighted
// candidates, with our own SplitMix64 generator and index-broken ties, so a
// seed gives the same shape from every compiler; a model that scales into
// fewer than 360 distinct whole-unit places is refused rather than written
// with points on top of each other. Only the points kept are coloured, so
// only the textures under them are ever decoded.
#include "tools/shapes/mesh_sampling.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace ShapesTool {

using Drelmu::kPointsPerShape;

namespace {

// SplitMix64: our own generator, so that a seed gives the same shape from
// every compiler and standard library (std:: distributions do not).
class Random {
 public:
  explicit Random(uint32_t seed) : state_(0x5DEECE66DULL ^ (uint64_t{seed} << 17 | seed)) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  size_t Below(size_t n) { return static_cast<size_t>(Uniform() * static_cast<double>(n)) % n; }

 private:
  uint64_t state_;
};

bool Finite(V3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Where a candidate lies: which surface, and on it either a triangle with
// barycentric weights or one vertex (Triangle is then the vertex's index).
struct Place {
  uint32_t Surface = 0;
  uint32_t Index = 0;
  bool OnTriangle = false;
  double B1 = 0, B2 = 0;  // weights of the second and third corner
};

struct Candidates {
  std::vector<V3> Points;
  std::vector<Place> Places;
  double Area = 0;  // 0 for vertices
};

double TriangleArea(const Surface& s, const std::array<uint32_t, 3>& t) {
  V3 a = s.Positions[t[0]], b = s.Positions[t[1]], c = s.Positions[t[2]];
  double area = 0.5 * Length(Cross(b - a, c - a));
  return std::isfinite(area) ? area : 0;
}

// Area-weighted candidates on the triangles. The table of running totals
// holds every triangle of every surface in turn, a flat one (or one whose
// area is not a number) adding nothing: the first total beyond a drawn
// point of the whole area is never such a triangle's, since the one before
// it holds the same total, so the draw is the same as from a table of the
// triangles with area alone.
bool SurfaceCandidates(const Model& model, Random& random, Candidates& out, std::string& error, StageTimes* times) {
  StageClock areas(Stage(times, &StageTimes::AreasMs));
  size_t triangles = 0;
  for (const Surface& surface : model.Surfaces) triangles += surface.Triangles.size();
  std::vector<double> running(triangles);  // running total of the areas, triangle by triangle
  std::vector<size_t> first;               // each surface's first triangle in running
  first.reserve(model.Surfaces.size());
  double total = 0;
  size_t at_triangle = 0, last = SIZE_MAX;  // last: the last triangle with an area
  for (const Surface& surface : model.Surfaces) {
    first.push_back(at_triangle);
    for (const auto& triangle : surface.Triangles) {
      double area = TriangleArea(surface, triangle);
      if (area > 0) {
        total += area;
        last = at_triangle;
      }
      running[at_triangle++] = total;
    }
  }
  if (last == SIZE_MAX || !std::isfinite(total)) {
    error = "its faces enclose no area (every triangle is flat or out of range): no surface to spread points over";
    return false;
  }
  areas.Stop();
  StageClock sampling(Stage(times, &StageTimes::SamplingMs));
  const size_t count = size_t{kPointsPerShape} * kCandidatesPerPoint;
  out.Area = total;
  out.Points.reserve(count);
  out.Places.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    double at = random.Uniform() * total;
    // A draw that rounds up to the whole area takes the last triangle with one.
    size_t i = static_cast<size_t>(std::upper_bound(running.begin(), running.end(), at) - running.begin());
    if (i == running.size()) i = last;
    const size_t s = static_cast<size_t>(std::upper_bound(first.begin(), first.end(), i) - first.begin()) - 1;
    // Uniform over the triangle: the square root spreads the first weight
    // so that the far corner is not crowded.
    double r1 = std::sqrt(random.Uniform()), r2 = random.Uniform();
    Place place{static_cast<uint32_t>(s), static_cast<uint32_t>(i - first[s]), true, r1 * (1 - r2), r1 * r2};
    const Surface& surface = model.Surfaces[place.Surface];
    const auto& tri = surface.Triangles[place.Index];
    V3 a = surface.Positions[tri[0]], b = surface.Positions[tri[1]], c = surface.Positions[tri[2]];
    out.Points.push_back(a * (1 - place.B1 - place.B2) + b * place.B1 + c * place.B2);
    out.Places.push_back(place);
  }
  return true;
}

// The distinct vertices, or a random choice of them when there are many.
bool VertexCandidates(const Model& model, Random& random, Candidates& out, std::string& error) {
  std::vector<std::pair<V3, Place>> all;
  for (uint32_t s = 0; s < model.Surfaces.size(); ++s) {
    const auto& positions = model.Surfaces[s].Positions;
    for (uint32_t v = 0; v < positions.size(); ++v)
      if (Finite(positions[v])) all.push_back({positions[v], Place{s, v, false, 0, 0}});
  }
  auto key = [](const V3& p) { return std::tie(p.x, p.y, p.z); };
  std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return key(a.first) < key(b.first); });
  all.erase(std::unique(all.begin(), all.end(), [&](const auto& a, const auto& b) { return key(a.first) == key(b.first); }),
            all.end());
  if (all.size() < size_t{kPointsPerShape}) {
    error = "it has " + std::to_string(all.size()) + " distinct vertices; " + std::to_string(kPointsPerShape) +
            " distinct points cannot be placed on them";
    return false;
  }
  const size_t count = std::min(all.size(), size_t{kPointsPerShape} * kCandidatesPerPoint);
  // A partial shuffle picks count of them, each equally likely.
  for (size_t k = 0; k < count; ++k) std::swap(all[k], all[k + random.Below(all.size() - k)]);
  for (size_t k = 0; k < count; ++k) {
    out.Points.push_back(all[k].first);
    out.Places.push_back(all[k].second);
  }
  return true;
}

// A surface without a colour of its own in a model that has colours
// elsewhere: the neutral grey model viewers show it in.
constexpr Col kPlainGrey{153, 153, 153};

// Notes of textures that could not be used beyond these are counted in one
// line: a model of thousands of materials may name as many missing files.
constexpr size_t kTextureNotesShown = 5;

bool Textured(const Model& model, const Surface& s) {
  return s.Colours.empty() && s.TextureIndex >= 0 && static_cast<size_t>(s.TextureIndex) < model.Textures.size() &&
         !s.Uvs.empty();
}

// The place's corners and their weights.
struct Corners {
  std::array<uint32_t, 3> Index;
  double Weight[3];
};

Corners CornersOf(const Surface& s, const Place& place) {
  Corners c{{place.Index, place.Index, place.Index}, {1 - place.B1 - place.B2, place.B1, place.B2}};
  if (place.OnTriangle) c.Index = s.Triangles[place.Index];
  return c;
}

Col TextureColour(const Texture& texture, const Surface& s, const Place& place) {
  const Corners c = CornersOf(s, place);
  double u = 0, v = 0;
  for (int k = 0; k < 3; ++k) {
    u += s.Uvs[c.Index[k]][0] * c.Weight[k];
    v += s.Uvs[c.Index[k]][1] * c.Weight[k];
  }
  return texture.At(u, v);
}

// The colours of the model at these places, each empty where its surface
// has none of its own. The textures are decoded one at a time, each when
// the points on it are coloured, and freed before the next; one that cannot
// be used gets a note, and its material's colour stands in.
std::vector<std::optional<Col>> ModelColours(const Model& model, const std::vector<Place>& places,
                                             std::vector<std::string>* notes) {
  std::vector<std::optional<Col>> colours(places.size());
  std::map<int, std::vector<size_t>> on_texture;  // the places on each texture, by its index
  for (size_t k = 0; k < places.size(); ++k) {
    const Surface& s = model.Surfaces[places[k].Surface];
    if (Textured(model, s)) {
      on_texture[s.TextureIndex].push_back(k);
    } else if (!s.Colours.empty()) {
      const Corners c = CornersOf(s, places[k]);
      Col mixed;
      for (int i = 0; i < 3; ++i) {
        const Col& corner = s.Colours[c.Index[i]];
        mixed = {mixed.r + corner.r * c.Weight[i], mixed.g + corner.g * c.Weight[i], mixed.b + corner.b * c.Weight[i]};
      }
      colours[k] = mixed;
    } else {
      colours[k] = s.Diffuse;
    }
  }
  size_t unusable = 0;
  for (const auto& [index, on_it] : on_texture) {
    const Texture& texture = model.Textures[static_cast<size_t>(index)];
    Texture decoded;
    const std::string problem = texture.Decode ? texture.Decode(decoded) : "";
    for (size_t k : on_it) {
      const Surface& s = model.Surfaces[places[k].Surface];
      colours[k] = problem.empty() ? TextureColour(texture.Decode ? decoded : texture, s, places[k]) : s.Diffuse;
    }
    if (problem.empty() || !notes) continue;
    if (++unusable <= kTextureNotesShown)
      notes->push_back("texture \"" + texture.Name + "\" " + problem +
                       (model.Surfaces[places[on_it.front()].Surface].Diffuse ? "; the material's colour stands in for it"
                                                                               : "; it is left out"));
  }
  if (notes && unusable > kTextureNotesShown)
    notes->push_back("... and " + std::to_string(unusable - kTextureNotesShown) +
                     " more textures that could not be used");
  return colours;
}

}  // namespace

Col Texture::At(double u, double v) const {
  if (Width <= 0 || Height <= 0 || !std::isfinite(u) || !std::isfinite(v)) return kPlainGrey;
  u -= std::floor(u);
  v -= std::floor(v);
  int x = std::min(Width - 1, static_cast<int>(u * Width));
  int y = std::min(Height - 1, static_cast<int>((1 - v) * Height));
  const uint8_t* p = &Rgb[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3];
  return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

const std::vector<std::string>& RampNames() {
  static const std::vector<std::string> names = {"rainbow", "fire", "ice", "sunset", "forest", "ocean", "gold", "white"};
  return names;
}

bool IsRamp(const std::string& name) {
  const auto& names = RampNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

Col RampColour(const std::string& name, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (name == "rainbow") return Hsv(0.8 * (1 - t), 0.85, 1);  // violet at the bottom, red on top
  if (name == "fire") return Gradient({{120, 0, 0}, {230, 40, 0}, {255, 150, 0}, {255, 230, 120}}, t);
  if (name == "ice") return Gradient({{20, 60, 200}, {80, 170, 255}, {200, 240, 255}, {255, 255, 255}}, t);
  if (name == "sunset") return Gradient({{60, 20, 120}, {200, 40, 110}, {255, 120, 50}, {255, 210, 90}}, t);
  if (name == "forest") return Gradient({{90, 50, 20}, {40, 120, 30}, {90, 200, 60}, {190, 240, 120}}, t);
  if (name == "ocean") return Gradient({{0, 30, 90}, {0, 110, 170}, {0, 200, 200}, {170, 255, 240}}, t);
  if (name == "gold") return Gradient({{130, 70, 0}, {220, 150, 20}, {255, 215, 80}, {255, 245, 190}}, t);
  return {240, 240, 240};
}

namespace {

// A plain decimal number of degrees within a whole turn either way: a sign,
// digits and an optional fraction ("-90", "12.5"), checked before strtod
// reads it, since strtod alone would take blanks, exponents, hexadecimal
// ("0x10" is 16) and "inf".
bool ParseDegrees(const std::string& text, double& degrees) {
  size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  size_t dot = text.find('.', digits);
  auto all_digits = [&](size_t from, size_t to) {
    return from < to && std::all_of(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(to),
                                    [](unsigned char c) { return std::isdigit(c); });
  };
  if (!all_digits(digits, std::min(dot, text.size()))) return false;
  if (dot != std::string::npos && !all_digits(dot + 1, text.size())) return false;
  degrees = std::strtod(text.c_str(), nullptr);
  return std::abs(degrees) <= kMaxTurnDegrees;
}

}  // namespace

bool ParseTurns(const std::string& text, std::vector<Turn>& turns) {
  turns.clear();
  for (size_t start = 0; start <= text.size();) {
    size_t comma = std::min(text.find(',', start), text.size());
    std::string item = text.substr(start, comma - start);
    if (item.size() < 2) return false;
    char axis = static_cast<char>(std::tolower(static_cast<unsigned char>(item[0])));
    if (axis != 'x' && axis != 'y' && axis != 'z') return false;
    double degrees = 0;
    if (!ParseDegrees(item.substr(1), degrees)) return false;
    turns.push_back({axis, degrees});
    start = comma + 1;
  }
  return true;
}

std::optional<Drelmu::TShape> ShapeFromModel(const Model& model, const Options& options, std::string& error,
                                             StageTimes* times, std::vector<std::string>* notes) {
  bool any_triangle = false, any_vertex = false;
  for (const Surface& s : model.Surfaces) {
    any_triangle = any_triangle || !s.Triangles.empty();
    any_vertex = any_vertex || !s.Positions.empty();
  }
  if (!any_vertex) {
    error = "it holds no geometry (no vertices)";
    return std::nullopt;
  }
  PointSource source = options.Points;
  if (source == PointSource::Auto) source = any_triangle ? PointSource::Surface : PointSource::Vertices;
  if (source == PointSource::Surface && !any_triangle) {
    error = "it has no faces to spread points over (a point cloud?); --points vertices chooses among its vertices";
    return std::nullopt;
  }
  Random random(options.Seed);
  Candidates candidates;
  bool ok = false;
  if (source == PointSource::Surface) {
    ok = SurfaceCandidates(model, random, candidates, error, times);
  } else {
    StageClock sampling(Stage(times, &StageTimes::SamplingMs));
    ok = VertexCandidates(model, random, candidates, error);
  }
  if (!ok) return std::nullopt;

  StageClock thinning(Stage(times, &StageTimes::ThinningMs));
  std::vector<size_t> kept = EliminateSamples(candidates.Points, kPointsPerShape, candidates.Area);
  thinning.Stop();
  // The model's colours unless a ramp is asked for, or no point has one of
  // its own (a model without colours, or whose textures all failed).
  std::vector<std::optional<Col>> colours(kept.size());
  if (options.Ramp.empty()) {
    std::vector<Place> places;
    for (size_t i : kept) places.push_back(candidates.Places[i]);
    colours = ModelColours(model, places, notes);
  }
  const bool from_model = std::any_of(colours.begin(), colours.end(), [](const auto& c) { return c.has_value(); });
  Cloud cloud;
  for (size_t k = 0; k < kept.size(); ++k) cloud.push_back({candidates.Points[kept[k]], colours[k].value_or(kPlainGrey)});
  for (const Turn& turn : options.Rotate) {
    if (turn.Axis == 'x') RotateX(cloud, turn.Degrees);
    if (turn.Axis == 'y') RotateY(cloud, turn.Degrees);
    if (turn.Axis == 'z') RotateZ(cloud, turn.Degrees);
  }
  Fit(cloud);
  if (!from_model) {
    const std::string ramp = options.Ramp.empty() ? "rainbow" : options.Ramp;
    double lo = cloud.front().p.y, hi = lo;
    for (const auto& pt : cloud) lo = std::min(lo, pt.p.y), hi = std::max(hi, pt.p.y);
    for (auto& pt : cloud) pt.c = RampColour(ramp, hi > lo ? (pt.p.y - lo) / (hi - lo) : 0.5);
  }
  // Ordered on the whole units the file holds, so the order holds exactly
  // there (adding 0 turns a rounded -0 into the 0 the file will hold).
  for (auto& pt : cloud) pt.p = {std::round(pt.p.x) + 0.0, std::round(pt.p.y) + 0.0, std::round(pt.p.z) + 0.0};
  OrderPoints(cloud);
  Drelmu::TShape shape = ToShape(cloud);

  std::set<std::tuple<int32_t, int32_t, int32_t>> distinct;
  for (const auto& p : shape.Points) distinct.insert({p.X, p.Y, p.Z});
  if (distinct.size() < size_t{kPointsPerShape}) {
    error = "it is too thin or too small beside its extent: scaled into view, its points fall on only " +
            std::to_string(distinct.size()) + " distinct places of the " + std::to_string(kPointsPerShape) + " needed";
    return std::nullopt;
  }
  return shape;
}

}  // namespace ShapesTool
