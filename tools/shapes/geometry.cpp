// Fitting centres a cloud on its bounding box's middle, not its mean, so a
// lopsided shape still fills the view evenly; the point order's sorts are
// stable with every tie broken on another coordinate, and the jitter is our
// own xorshift, so every compiler and library builds the same records.
#include "tools/shapes/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ShapesTool {

// A zero-length vector has no direction, so straight up, {0, 1, 0}, is returned in its place.
V3 Normalized(V3 a) {
  double l = Length(a);
  return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}
V3 Lerp(V3 a, V3 b, double t) { return a + (b - a) * t; }

Col Mix(Col a, Col b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Col Gradient(const std::vector<Col>& stops, double t) {
  if (stops.size() == 1) return stops[0];
  // t is spread over the stops.size() - 1 gaps between the stops. With three stops and t = 0.75, x
  // is 1.5, so i is 1 and the result lies halfway between stops[1] and stops[2]. At t = 1, x is 2,
  // but i is capped at 1 so that stops[i + 1] stays in range, and the result is all of stops[2].
  double x = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  size_t i = std::min(static_cast<size_t>(x), stops.size() - 2);
  return Mix(stops[i], stops[i + 1], x - static_cast<double>(i));
}

Col Hsv(double hue, double saturation, double value) {
  // Only the fractional part of the hue is used, so whole turns wrap around and h falls in [0, 6).
  // A hue of 1/3 gives h = 2, which is sector 2 with f = 0, so the result is green.
  double h = (hue - std::floor(hue)) * 6;
  int sector = static_cast<int>(h) % 6;
  double f = h - std::floor(h);
  double v = value * 255, p = v * (1 - saturation), q = v * (1 - saturation * f), t = v * (1 - saturation * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

double Jitter::Uniform() {
  // xorshift32: tiny, and the same numbers from every compiler and library.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits of the state are scaled by 2^-24, which keeps the result in [0, 1).
  return (state_ >> 8) * (1.0 / 16777216.0);
}

double Jitter::Gauss() {
  // u is kept off zero so that log(u) stays finite. This is the Box-Muller transform, taking two
  // uniform numbers to produce one normal one.
  double u = std::max(Uniform(), 1e-9), v = Uniform();
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
}

std::vector<V3> SphereDirections(int n) {
  std::vector<V3> dirs;
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < n; ++i) {
    // y falls on the midpoints of n equal bands from 1 down to -1, so no direction lands exactly
    // on a pole.
    double y = 1 - (i + 0.5) * 2 / n;
    double r = std::sqrt(1 - y * y);
    dirs.push_back({r * std::cos(golden * i), y, r * std::sin(golden * i)});
  }
  return dirs;
}

namespace {
void Rotate(Cloud& cloud, double degrees, int axis) {
  // Each rotation is right-handed about its axis. For example, 90 degrees about x takes (0, 1, 0)
  // to (0, 0, 1).
  double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  for (Pt& pt : cloud) {
    V3 p = pt.p;
    if (axis == 0) pt.p = {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
    if (axis == 1) pt.p = {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
    if (axis == 2) pt.p = {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
  }
}
}  // namespace

void RotateX(Cloud& cloud, double degrees) { Rotate(cloud, degrees, 0); }
void RotateY(Cloud& cloud, double degrees) { Rotate(cloud, degrees, 1); }
void RotateZ(Cloud& cloud, double degrees) { Rotate(cloud, degrees, 2); }

void Fit(Cloud& cloud, double radius) {
  // The cloud must not be empty, because front() is read before the loop.
  V3 lo = cloud.front().p, hi = lo;
  for (const Pt& pt : cloud) {
    lo = {std::min(lo.x, pt.p.x), std::min(lo.y, pt.p.y), std::min(lo.z, pt.p.z)};
    hi = {std::max(hi.x, pt.p.x), std::max(hi.y, pt.p.y), std::max(hi.z, pt.p.z)};
  }
  V3 centre = (lo + hi) * 0.5;
  double reach = 0;
  for (Pt& pt : cloud) {
    pt.p = pt.p - centre;
    reach = std::max(reach, Length(pt.p));
  }
  // When every point sits on the centre, reach is 0, so the cloud is left at the origin unscaled.
  double scale = reach > 0 ? radius / reach : 1;
  for (Pt& pt : cloud) pt.p = pt.p * scale;
}

void OrderPoints(Cloud& cloud) {
  // Ties are broken on the other coordinates so the order never depends on
  // the sort's own choices.
  std::stable_sort(cloud.begin(), cloud.end(), [](const Pt& a, const Pt& b) {
    if (a.p.y != b.p.y) return a.p.y > b.p.y;
    if (a.p.x != b.p.x) return a.p.x < b.p.x;
    return a.p.z < b.p.z;
  });
  // After the height sort, each run of kLayerPoints points is one layer. A cloud whose size is not
  // a multiple of kLayerPoints ends in a shorter layer.
  for (size_t start = 0; start < cloud.size(); start += kLayerPoints) {
    auto first = cloud.begin() + static_cast<long>(start);
    auto last = cloud.begin() + static_cast<long>(std::min(cloud.size(), start + kLayerPoints));
    // Because this sort is stable, points with equal bearings keep the order the first sort gave
    // them.
    std::stable_sort(first, last, [](const Pt& a, const Pt& b) {
      return std::atan2(a.p.z, a.p.x) < std::atan2(b.p.z, b.p.x);
    });
  }
}

Drelmu::TShape ToShape(const Cloud& cloud) {
  if (cloud.size() != Drelmu::kPointsPerShape) throw std::logic_error("a shape needs exactly 360 points");
  Drelmu::TShape shape{};
  // Values are rounded before they are clamped, so 255.6 becomes 255 and -0.4 becomes 0. The spare
  // byte is always 0.
  auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  for (size_t i = 0; i < cloud.size(); ++i) {
    const Pt& pt = cloud[i];
    shape.Points[i] = {static_cast<int32_t>(std::lround(pt.p.x)), static_cast<int32_t>(std::lround(pt.p.y)),
                       static_cast<int32_t>(std::lround(pt.p.z)), byte(pt.c.r), byte(pt.c.g), byte(pt.c.b), 0};
  }
  return shape;
}

}  // namespace ShapesTool
