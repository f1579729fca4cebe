// Building blocks of the shipped shapes: points with real coordinates and
// colours, fitted into the view and put into the common point order before
// they are rounded into a shape record.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace ShapesTool {

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
// Here rather than in geometry.cpp so that the loops over a model's
// triangles need no call for each.
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Normalized(V3 a);
V3 Lerp(V3 a, V3 b, double t);

// Colour channels 0 to 255.
struct Col {
  double r = 0, g = 0, b = 0;
};
Col Mix(Col a, Col b, double t);
// Through any number of evenly spaced stops, t from 0 to 1.
Col Gradient(const std::vector<Col>& stops, double t);
// Hue in turns (0 red, 1/3 green, 2/3 blue), saturation and value 0 to 1.
Col Hsv(double hue, double saturation, double value);

struct Pt {
  V3 p;
  Col c;
};
using Cloud = std::vector<Pt>;

// A repeatable generator whose sequence is the same on every platform.
class Jitter {
 public:
  explicit Jitter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  double Uniform();                      // [0, 1)
  double Gauss();                        // mean 0, deviation 1

 private:
  uint32_t state_;
};

// n directions spread evenly over the unit sphere (golden-angle spiral),
// from the north pole (y = 1) to the south pole.
std::vector<V3> SphereDirections(int n);

void RotateX(Cloud& cloud, double degrees);
void RotateY(Cloud& cloud, double degrees);
void RotateZ(Cloud& cloud, double degrees);

// The largest distance from the origin that a fitted shape reaches. The eye
// is 300 units away with a 90-degree field of view, so a ball of this radius
// fills about four fifths of the view's height at any turn; every coordinate
// stays well inside +-250.
constexpr double kFitRadius = 180;

// Centres the cloud on its bounding box and scales it so that its farthest
// point lies radius from the origin.
void Fit(Cloud& cloud, double radius = kFitRadius);

// The one point order every shipped shape follows: from the top (largest Y)
// down in 18 layers of 20 points, and within each layer by bearing around the
// vertical axis (atan2(z, x), from -180 degrees up). Point i therefore sits at
// the same relative height and bearing in every shape, and a morph moves each
// point a short way to the matching part of the next shape.
constexpr int kLayers = 18;
constexpr int kLayerPoints = Drelmu::kPointsPerShape / kLayers;
void OrderPoints(Cloud& cloud);

// Rounds a fitted, ordered cloud of exactly 360 points into a record.
Drelmu::TShape ToShape(const Cloud& cloud);

}  // namespace ShapesTool
