// The shipped shapes as formulas: each makes exactly 360 points in real
// coordinates, is fitted into the view, rounded to the file's whole units and
// only then put in the common point order, so the order holds for the values
// the file stores. The only randomness is the fixed-seed jitter, so `make`
// writes the same library on every machine.
#include "tools/shapes/catalogue.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "tools/shapes/geometry.h"

namespace ShapesTool {

namespace {

// Every shape function below must yield exactly kN points, because Make throws a logic_error for
// any other count; the tallies in the comments that follow show how each one reaches it.
constexpr double kPi = std::numbers::pi;
constexpr int kN = Drelmu::kPointsPerShape;

// Even spacing over [0, 1) or over [0, 1].
double Frac(int i, int n) { return (i + 0.5) / n; }
// Span includes both ends, so Span(0, 5) = 0 and Span(4, 5) = 1, and a single point sits at 0.5;
// Frac, above, keeps clear of the ends, so Frac(0, 4) = 0.125.
double Span(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.5; }

// Points along a closed or open curve, t from 0 to 1, coloured by t.
void Curve(Cloud& out, int n, const std::function<V3(double)>& at, const std::function<Col(double)>& colour,
           bool closed) {
  for (int i = 0; i < n; ++i) {
    // A closed curve steps t by 1/n and never reaches 1, so the point at t = 1, which equals the
    // one at t = 0, is not drawn twice; an open curve uses Span so both ends get a point.
    double t = closed ? static_cast<double>(i) / n : Span(i, n);
    out.push_back({at(t), colour(t)});
  }
}

// Strands twisted around a closed curve at the given tube radius, like a
// rope: the curve's Frenet frame carries the strands round.
void Rope(Cloud& out, int n, int strands, double radius, double twists, const std::function<V3(double)>& at,
          const std::function<Col(double, int)>& colour) {
  // Both derivatives of the curve are taken by central differences with this step, so at() is also
  // evaluated a little before 0 and a little past 1.
  const double h = 1e-4;
  for (int s = 0; s < strands; ++s)
    for (int i = 0; i < n / strands; ++i) {
      // Each strand gets n / strands points, which is 180 each for the trefoil's 360 and 2, and t
      // stays in [0, 1) as for a closed Curve.
      double t = static_cast<double>(i) / (n / strands);
      V3 p = at(t), d1 = (at(t + h) - at(t - h)) * (1 / (2 * h));
      V3 d2 = (at(t + h) - p * 2 + at(t - h)) * (1 / (h * h));
      // The normal is the second derivative with its tangent component removed, which leaves a
      // direction at right angles to the tangent.
      V3 tangent = Normalized(d1), normal = Normalized(d2 - tangent * Dot(d2, tangent));
      V3 binormal = Cross(tangent, normal);
      // Over t from 0 to 1 each strand turns `twists` times round the tube, and the strands start
      // 1/strands of a turn apart, so two strands sit opposite each other.
      double a = 2 * kPi * (twists * t + static_cast<double>(s) / strands);
      out.push_back({p + normal * (radius * std::cos(a)) + binormal * (radius * std::sin(a)), colour(t, s)});
    }
}

// Frac leaves out both ends, so with n = 10 the points run from t = 0.05 to 0.95, and segments
// that meet at a corner, as in the star and the icosahedron, do not both put a point on it.
void Segment(Cloud& out, int n, V3 a, V3 b, Col ca, Col cb) {
  for (int i = 0; i < n; ++i) {
    double t = Frac(i, n);
    out.push_back({Lerp(a, b, t), Mix(ca, cb, t)});
  }
}

// 70 bulge points plus two arms of 145 make 360; the fixed seed gives the same jitter on every
// run.
Cloud SpiralGalaxy() {
  Cloud c;
  Jitter j(1);
  for (int i = 0; i < 70; ++i) {  // the bulge: warm white, dense
    V3 p{j.Gauss() * 0.12, j.Gauss() * 0.07, j.Gauss() * 0.12};
    c.push_back({p, Mix({255, 245, 210}, {255, 190, 90}, std::min(1.0, Length(p) * 4))});
  }
  for (int arm = 0; arm < 2; ++arm)
    for (int i = 0; i < 145; ++i) {
      // The arm radius runs from 0.12 to 1, and log(1 + 3t) / log 4 goes from 0 to 1, so each arm
      // sweeps 4.2 * 1.6 = 6.72 radians; the second arm is offset by pi.
      double t = Frac(i, 145), r = 0.12 + 0.88 * t, a = arm * kPi + 4.2 * std::log(1 + 3 * t) / std::log(4.0) * 1.6;
      double spread = 0.03 + 0.07 * t;
      // The arm thickens sideways as it goes out, with spread rising from 0.03 to 0.1, and
      // flattens vertically towards its tip.
      V3 p{r * std::cos(a) + j.Gauss() * spread, j.Gauss() * 0.03 * (1 - t), r * std::sin(a) + j.Gauss() * spread};
      Col col = Gradient({{255, 215, 140}, {180, 170, 255}, {90, 120, 255}}, t);
      // This Uniform draw is taken for every arm point, so changing it shifts every later jitter
      // value.
      if (j.Uniform() < 0.1) col = {255, 110, 190};  // glowing nebulae in the arms
      c.push_back({p, col});
    }
  RotateX(c, -62);
  RotateZ(c, 18);
  return c;
}

Cloud Sphere() {
  Cloud c;
  auto dirs = SphereDirections(kN);
  for (size_t i = 0; i < dirs.size(); ++i) {
    V3 d = dirs[i];
    double lon = std::atan2(d.z, d.x) / (2 * kPi);
    // The gradient runs from the top pole (d.y = 1, value 0) to the bottom pole (value 1); the
    // sine of longitude then adds three whiter bands.
    Col base = Gradient({{170, 255, 255}, {40, 150, 255}, {70, 60, 255}, {200, 70, 255}}, (1 - d.y) / 2);
    c.push_back({d, Mix(base, {255, 255, 255}, 0.15 + 0.15 * std::sin(lon * 6 * kPi))});
  }
  return c;
}

// 36 positions round the ring times 10 round the tube make 360.
Cloud Torus() {
  Cloud c;
  for (int i = 0; i < 36; ++i)
    for (int k = 0; k < 10; ++k) {
      // Odd rings shift v by half a step, which staggers neighbouring rings.
      double u = 2 * kPi * i / 36, v = 2 * kPi * (k + 0.5 * (i % 2)) / 10;
      double r = 1 + 0.42 * std::cos(v);
      // Rainbow round the ring, the tube's inner side dimmer.
      c.push_back({{r * std::cos(u), 0.42 * std::sin(v), r * std::sin(u)},
                   Hsv(static_cast<double>(i) / 36, 0.85, 0.75 + 0.25 * std::cos(v))});
    }
  RotateX(c, 58);
  return c;
}

// Three axes times four parallel edges times 30 points make 360; Frac keeps the corners themselves
// empty.
Cloud CubeEdges() {
  Cloud c;
  for (int axis = 0; axis < 3; ++axis)
    for (int e = 0; e < 4; ++e)
      for (int i = 0; i < 30; ++i) {
        // The two low bits of e choose the signs of the other two coordinates, which picks out the
        // four edges parallel to the axis.
        double t = -1 + 2 * Frac(i, 30), u = (e & 1) ? 1 : -1, w = (e & 2) ? 1 : -1;
        V3 p = axis == 0 ? V3{t, u, w} : axis == 1 ? V3{u, t, w} : V3{u, w, t};
        // The colour cube: each axis drives one channel.
        c.push_back({p, {70 + 92.5 * (p.x + 1), 70 + 92.5 * (p.y + 1), 70 + 92.5 * (p.z + 1)}});
      }
  RotateY(c, 35);
  RotateX(c, 28);
  return c;
}

// Two strands of 130 plus 10 rungs of 10 make 360.
Cloud DoubleHelix() {
  Cloud c;
  const double turns = 2.5, radius = 0.42;
  auto strand = [&](double t, int s) {
    // The second strand is half a turn (s * pi) behind the first, so the two sit across the axis
    // from each other.
    double a = 2 * kPi * turns * t + s * kPi;
    return V3{radius * std::cos(a), -1.1 + 2.2 * t, radius * std::sin(a)};
  };
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 130; ++i) {
      double t = Span(i, 130);
      Col col = s == 0 ? Mix({255, 120, 30}, {255, 220, 60}, t) : Mix({40, 200, 255}, {80, 90, 255}, t);
      c.push_back({strand(t, s), col});
    }
  for (int r = 0; r < 10; ++r) {  // base pairs between the strands
    // Rungs use Frac, so none falls on the strands' end points at t = 0 or 1.
    double t = Frac(r, 10);
    Segment(c, 10, strand(t, 0), strand(t, 1), {255, 200, 150}, {170, 200, 255});
  }
  RotateZ(c, 20);
  return c;
}

Cloud TrefoilKnot() {
  Cloud c;
  auto at = [](double t) {
    double a = 2 * kPi * t;
    return V3{std::sin(a) + 2 * std::sin(2 * a), std::cos(a) - 2 * std::cos(2 * a), -std::sin(3 * a)};
  };
  Rope(c, kN, 2, 0.22, 9, at, [](double t, int s) {
    // The gradient ends on the colour it starts with, so the closed knot shows no seam at t = 0.
    Col col = Gradient({{255, 60, 200}, {255, 150, 40}, {255, 230, 90}, {255, 150, 40}, {255, 60, 200}}, t);
    return s == 0 ? col : Mix(col, {255, 255, 255}, 0.35);
  });
  return c;
}

// The outward crossing of an implicit surface (inside < 0) along each ray
// from the origin.
Cloud StarShapedSurface(const std::function<double(V3)>& f, double reach, const std::function<Col(V3)>& colour) {
  Cloud c;
  for (V3 d : SphereDirections(kN)) {
    // The coarse march finds the first 0.02-wide step where f turns positive; if none is found, hi
    // stays at reach and lo is the last step inside.
    double lo = 0, hi = reach;
    for (double t = 0.02; t <= reach; t += 0.02)
      if (f(d * t) > 0) {
        hi = t;
        break;
      } else {
        lo = t;
      }
    // Forty halvings shrink the 0.02 bracket by a factor of 2^40; the point is taken at lo, the
    // inside end.
    for (int k = 0; k < 40; ++k) {
      double mid = (lo + hi) / 2;
      (f(d * mid) > 0 ? hi : lo) = mid;
    }
    V3 p = d * lo;
    c.push_back({p, colour(p)});
  }
  return c;
}

Cloud Heart() {
  auto f = [](V3 p) {
    // The surface is moved down by 0.1 by evaluating it at y + 0.1.
    double x = p.x, y = p.y + 0.1, z = p.z;  // y is up
    double a = x * x + 2.25 * z * z + y * y - 1;
    return a * a * a - x * x * y * y * y - 0.1125 * z * z * y * y * y;
  };
  Cloud c = StarShapedSurface(f, 2, [](V3 p) {
    Col col = Gradient({{150, 0, 40}, {235, 20, 60}, {255, 90, 130}, {255, 190, 215}}, (p.y + 1.1) / 2.2);
    // Points on the front half (z > 0) are whitened by up to 35 percent at z = 1.
    return Mix(col, {255, 240, 250}, std::max(0.0, p.z) * 0.35);
  });
  return c;
}

Cloud Star() {
  Cloud c;
  std::vector<V3> rim;
  // Even k gives a tip at radius 1 and odd k a notch at 0.42; starting at pi/2 puts the first tip
  // straight up.
  for (int k = 0; k < 10; ++k) {
    double a = kPi / 2 + kPi * k / 5, r = k % 2 ? 0.42 : 1.0;
    rim.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  const Col tip{255, 215, 40}, notch{255, 130, 20}, apex{255, 255, 225};
  // Ten rim edges of 16 plus twenty spokes of 10 make 160 + 200 = 360.
  for (int k = 0; k < 10; ++k)
    Segment(c, 16, rim[k], rim[(k + 1) % 10], k % 2 ? notch : tip, k % 2 ? tip : notch);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 10; ++k) Segment(c, 10, {0, 0, 0.34 * side}, rim[k], apex, k % 2 ? notch : tip);
  RotateY(c, -20);
  return c;
}

// 190 globe points plus rings of 52, 58 and 60 make 360.
Cloud RingedPlanet() {
  Cloud c;
  for (V3 d : SphereDirections(190)) {  // banded like a gas giant
    double band = 0.5 + 0.5 * std::sin(d.y * 11 + 0.8 * std::sin(d.y * 5));
    c.push_back({d * 0.56, Mix({205, 120, 50}, {255, 225, 165}, band)});
  }
  const double radii[3] = {0.78, 0.9, 1.0};
  const int counts[3] = {52, 58, 60};
  const Col tints[3] = {{150, 190, 255}, {220, 235, 255}, {170, 160, 230}};
  for (int ring = 0; ring < 3; ++ring)
    for (int i = 0; i < counts[ring]; ++i) {
      // Each ring starts 0.3 of its own step further round than the one before it, so the rings do
      // not line up.
      double a = 2 * kPi * (i + 0.3 * ring) / counts[ring];
      c.push_back({{radii[ring] * std::cos(a), 0, radii[ring] * std::sin(a)}, tints[ring]});
    }
  RotateX(c, 24);
  RotateZ(c, -16);
  return c;
}

Cloud Cone() {
  Cloud c;
  // 290 spiral points plus the 70-point base circle make 360; the spiral makes 14 turns as its
  // radius shrinks to 0 at the apex.
  for (int i = 0; i < 290; ++i) {  // a spiral winding up the mantle
    double t = Frac(i, 290), a = 2 * kPi * 14 * t, r = 0.85 * (1 - t);
    c.push_back({{r * std::cos(a), -1 + 2.1 * t, r * std::sin(a)},
                 Gradient({{20, 150, 70}, {60, 220, 90}, {190, 255, 80}, {255, 255, 200}}, t)});
  }
  for (int i = 0; i < 70; ++i) {
    double a = 2 * kPi * i / 70;
    c.push_back({{0.85 * std::cos(a), -1, 0.85 * std::sin(a)}, Mix({30, 190, 140}, {40, 130, 255}, Frac(i, 70))});
  }
  RotateX(c, 12);
  return c;
}

Cloud WaveSheet() {
  Cloud c;
  // 20 by 18 grid points make 360; Span puts points on the square's edges.
  for (int i = 0; i < 20; ++i)
    for (int k = 0; k < 18; ++k) {
      double x = -1 + 2 * Span(i, 20), z = -1 + 2 * Span(k, 18), r = std::sqrt(x * x + z * z);
      // The ripple height is 0.22 at the centre and falls off with distance; (y + 0.2) / 0.44
      // turns that height into a gradient position, about 0.95 at the peak.
      double y = 0.22 * std::cos(5.5 * r) * std::exp(-0.6 * r);
      c.push_back({{x, y, z}, Gradient({{20, 40, 200}, {30, 160, 255}, {120, 255, 230}, {255, 255, 255}},
                                       (y + 0.2) / 0.44)});
    }
  RotateX(c, 30);
  return c;
}

Cloud MobiusStrip() {
  Cloud c;
  for (int i = 0; i < 60; ++i)
    for (int k = 0; k < 6; ++k) {
      double u = 2 * kPi * i / 60, v = -0.45 + 0.9 * Span(k, 6);
      // v is scaled by cos(u / 2) and sin(u / 2), so after a full turn (u = 2 pi) the
      // cross-section is flipped, which joins each edge to the other.
      double r = 1 + v * std::cos(u / 2);
      Col col = Hsv(0.75 + 0.35 * std::sin(u / 2) * std::sin(u / 2), 0.75, 1.0);
      c.push_back({{r * std::cos(u), v * std::sin(u / 2), r * std::sin(u)}, Mix(col, {255, 255, 255}, (v + 0.45) * 0.3)});
    }
  RotateX(c, 40);
  return c;
}

Cloud Flower() {
  Cloud c;
  // Six petals of 10 by 5 points make 300; the 60 centre points bring the total to 360.
  for (int petal = 0; petal < 6; ++petal) {
    double a0 = 2 * kPi * petal / 6;
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 5; ++col) {
        double s = 0.18 + 0.82 * Frac(row, 10), w = 0.36 * std::sin(kPi * std::pow(s, 0.8)) * (-1 + 2 * Span(col, 5));
        // (s, w) are along and across the petal, turned into polar form round the petal's axis a0;
        // z rises with s squared, so the petals cup upwards.
        double r = std::sqrt(s * s + w * w), a = a0 + std::atan2(w, s);
        c.push_back({{r * std::cos(a), r * std::sin(a), 0.45 * s * s - 0.1 * std::abs(w)},
                     Gradient({{190, 20, 150}, {255, 90, 190}, {255, 200, 235}}, s)});
      }
  }
  // Only the first 60 of the 120 directions are used, with d.y becoming the height in z.
  auto dirs = SphereDirections(120);
  for (int i = 0; i < 60; ++i) {  // the golden heart, a dome facing out
    V3 d = dirs[i];
    c.push_back({{d.x * 0.17, d.z * 0.17, d.y * 0.12 + 0.03}, Mix({255, 170, 0}, {255, 245, 120}, d.y)});
  }
  RotateX(c, -35);
  return c;
}

Cloud LissajousKnot() {
  Cloud c;
  Curve(
      c, kN, [](double t) {
        double a = 2 * kPi * t;
        // Frequencies 3, 2 and 7 give one closed path over t in [0, 1); Curve is told it is
        // closed.
        return V3{std::cos(3 * a + 0.7), std::cos(2 * a + 0.2), std::cos(7 * a)};
      },
      [](double t) { return Gradient({{170, 255, 60}, {40, 230, 200}, {60, 120, 255}, {170, 255, 60}}, t); }, true);
  return c;
}

// A 60-point nucleus plus three orbits of 100 make 360.
Cloud Atom() {
  Cloud c;
  Jitter j(7);
  for (int i = 0; i < 60; ++i) {
    V3 p{j.Gauss() * 0.08, j.Gauss() * 0.08, j.Gauss() * 0.08};
    c.push_back({p, i % 2 ? Col{255, 70, 50} : Col{255, 235, 220}});
  }
  const Col tints[3][2] = {{{40, 230, 255}, {40, 120, 255}}, {{90, 255, 120}, {30, 200, 190}}, {{200, 110, 255}, {255, 90, 220}}};
  for (int orbit = 0; orbit < 3; ++orbit) {
    Cloud ring;
    Curve(
        ring, 100, [](double t) { return V3{std::cos(2 * kPi * t), 0, 0.42 * std::sin(2 * kPi * t)}; },
        [&](double t) { return Mix(tints[orbit][0], tints[orbit][1], 0.5 - 0.5 * std::cos(2 * kPi * t)); }, true);
    // Each orbit is built flat, stood up, and then turned 60 degrees further round Z than the one
    // before.
    RotateX(ring, 90);
    RotateZ(ring, 60.0 * orbit);
    c.insert(c.end(), ring.begin(), ring.end());
  }
  RotateX(c, 15);
  return c;
}

Cloud Icosahedron() {
  // With g the golden ratio, these 12 points have edges of length exactly 2, so the pairs 2 apart
  // are the 30 edges; 30 times 12 makes 360.
  const double g = (1 + std::sqrt(5.0)) / 2;
  std::vector<V3> v = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                       {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  auto colour = [](V3 p) { return Hsv(0.5 + 0.13 * std::atan2(p.z, p.x) / kPi + 0.12 * p.y / 1.7, 0.7, 1.0); };
  Cloud c;
  for (size_t a = 0; a < v.size(); ++a)
    for (size_t b = a + 1; b < v.size(); ++b)
      if (std::abs(Length(v[a] - v[b]) - 2) < 1e-6) Segment(c, 12, v[a], v[b], colour(v[a]), colour(v[b]));
  RotateZ(c, 12);
  return c;
}

// Two families of 18 straight lines with 10 points each make 360; each line joins a bottom point
// to a top point 2.2 radians round, and the opposite twists make the families cross.
Cloud Hyperboloid() {
  Cloud c;
  for (int family = 0; family < 2; ++family)
    for (int line = 0; line < 18; ++line) {
      double a = 2 * kPi * line / 18, twist = family ? 2.2 : -2.2;
      V3 bottom{std::cos(a), -1.05, std::sin(a)}, top{std::cos(a + twist), 1.05, std::sin(a + twist)};
      Col ends = family ? Col{255, 170, 40} : Col{40, 230, 210};
      Segment(c, 10, bottom, top, ends, Mix(ends, {255, 255, 230}, 0.55));
    }
  RotateX(c, 14);
  return c;
}

Cloud Seashell() {
  Cloud c;
  // 60 steps along the spiral times 6 round the tube make 360.
  for (int i = 0; i < 60; ++i)
    for (int k = 0; k < 6; ++k) {
      double u = 5.2 * kPi * Frac(i, 60), v = 2 * kPi * k / 6 + u * 0.3;
      // grow is 1 at the outer end (u = 5.2 pi) and e^(-0.16 * 5.2 pi), about 0.07, at the start.
      double grow = std::exp(0.16 * u) / std::exp(0.16 * 5.2 * kPi);
      double tube = 0.38 * grow, r = 0.75 * grow;
      V3 p{(r + tube * std::cos(v)) * std::cos(u), 1.1 * grow - 0.55 + tube * std::sin(v), (r + tube * std::cos(v)) * std::sin(u)};
      double stripe = 0.5 + 0.5 * std::sin(u * 3);
      c.push_back({p, Mix(Gradient({{255, 210, 170}, {255, 140, 110}, {240, 90, 120}}, u / (5.2 * kPi)), {255, 250, 235},
                          0.4 * stripe)});
    }
  // The turn of 180 degrees first turns the shell upside down; the -25 degrees then tilts it.
  RotateX(c, 180);
  RotateX(c, -25);
  return c;
}

Cloud LorenzAttractor() {
  Cloud c;
  V3 p{1, 1, 1};
  auto step = [&](double dt) {
    // These are the Lorenz equations with sigma 10, rho 28 and beta 8/3, advanced by explicit
    // Euler steps.
    V3 d{10 * (p.y - p.x), p.x * (28 - p.z) - p.y, p.x * p.y - 8.0 / 3 * p.z};
    p = p + d * dt;
  };
  // 2000 steps (10 time units) bring the path onto the attractor before any point is kept; after
  // that, every eighth step is sampled.
  for (int i = 0; i < 2000; ++i) step(0.005);
  for (int i = 0; i < kN; ++i) {
    for (int k = 0; k < 8; ++k) step(0.005);
    double side = std::tanh(p.x / 6);  // one wing warm, the other cool
    // y and z are swapped so the attractor's z axis points up.
    c.push_back({{p.x, p.z, p.y}, Mix({255, 150, 40}, {60, 160, 255}, 0.5 + 0.5 * side)});
  }
  RotateY(c, 20);
  return c;
}

// 24 rays of 15 points make 360.
Cloud Burst() {
  Cloud c;
  auto dirs = SphereDirections(24);
  for (size_t s = 0; s < dirs.size(); ++s) {
    // 7 and 24 share no factor, so s * 7 % 24 uses each of the 24 hues once while neighbouring
    // rays differ by 7: s = 1 gives 7/24 and s = 2 gives 14/24.
    Col tip = Hsv(static_cast<double>(s * 7 % 24) / 24, 0.8, 1.0);
    for (int i = 0; i < 15; ++i) {
      double t = Frac(i, 15), r = 0.15 + 0.85 * std::pow(t, 0.8);
      c.push_back({dirs[s] * r, Mix({255, 250, 220}, tip, std::min(1.0, t * 1.6))});
    }
  }
  return c;
}

// The size check comes first, then fitting to the radius; rounding and ordering must follow the
// fit, because ordering before rounding could break the order on the stored whole units.
NamedShape Make(std::string name, Cloud cloud, double radius = kFitRadius) {
  if (cloud.size() != kN) throw std::logic_error(name + ": " + std::to_string(cloud.size()) + " points, not 360");
  Fit(cloud, radius);
  // Ordered on the whole units the file holds, so the rule holds exactly
  // there (adding 0 turns a rounded -0 into the 0 the file will hold).
  for (Pt& pt : cloud) pt.p = {std::round(pt.p.x) + 0.0, std::round(pt.p.y) + 0.0, std::round(pt.p.z) + 0.0};
  OrderPoints(cloud);
  return {std::move(name), ToShape(cloud)};
}

// Three arms of 120 make 360; sqrt(t) spreads the points out quickly near the centre.
Cloud EmberSwirl() {
  Cloud c;
  for (int arm = 0; arm < 3; ++arm)
    for (int i = 0; i < 120; ++i) {
      double t = Frac(i, 120), a = arm * 2 * kPi / 3 + 3.2 * t, r = 0.08 + 0.92 * std::sqrt(t);
      c.push_back({{r * std::cos(a), r * std::sin(a), 0.25 * std::sin(5 * t + arm)},
                   Gradient({{255, 250, 190}, {255, 215, 60}, {255, 140, 20}, {230, 80, 10}}, t)});
    }
  return c;
}

// 30 rays of 12 make 360.
Cloud Sunburst() {
  Cloud c;
  auto dirs = SphereDirections(30);
  for (size_t s = 0; s < dirs.size(); ++s)
    for (int i = 0; i < 12; ++i) {
      double t = Frac(i, 12);
      c.push_back({dirs[s] * (0.12 + 0.88 * t), Gradient({{255, 245, 170}, {255, 200, 40}, {255, 110, 10}}, t)});
    }
  return c;
}

}  // namespace

// Any shape with the wrong point count throws while the list is being built, so no partial list is
// returned.
std::vector<NamedShape> ShippedShapes() {
  return {
      Make("spiral galaxy", SpiralGalaxy()), Make("torus", Torus()),
      Make("heart", Heart()),                Make("cube", CubeEdges()),
      Make("double helix", DoubleHelix()),   Make("trefoil knot", TrefoilKnot()),
      Make("sphere", Sphere()),              Make("star", Star()),
      Make("ringed planet", RingedPlanet()), Make("cone", Cone()),
      Make("wave sheet", WaveSheet()),       Make("moebius strip", MobiusStrip()),
      Make("flower", Flower()),              Make("lissajous knot", LissajousKnot()),
      Make("atom", Atom()),                  Make("icosahedron", Icosahedron()),
      Make("hyperboloid", Hyperboloid()),    Make("seashell", Seashell()),
      Make("lorenz attractor", LorenzAttractor()), Make("burst", Burst()),
  };
}

// Pictures show one shape at a time, so these may fill more of the view.
std::vector<NamedShape> EmblemShapes() {
  // Passed to Fit in place of kFitRadius.
  constexpr double kEmblemRadius = 230;
  return {Make("ember swirl", EmberSwirl(), kEmblemRadius), Make("sunburst", Sunburst(), kEmblemRadius)};
}

}  // namespace ShapesTool
