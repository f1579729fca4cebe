// From a model to one shape: 360 points spread evenly over its surface (or
// chosen among its vertices), coloured from the model or a ramp, fitted into
// the view and put into the library's point order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "saver/library_format.h"
#include "tools/shapes/mesh_model.h"
#include "tools/shapes/sample_elimination.h"
#include "tools/shapes/stage_times.h"

namespace ShapesTool {

enum class PointSource { Auto, Surface, Vertices };

struct Turn {
  char Axis;  // 'x', 'y' or 'z'
  double Degrees;
};

struct Options {
  uint32_t Seed = 1;
  PointSource Points = PointSource::Auto;  // Auto: the surface when there are triangles
  std::vector<Turn> Rotate;                // applied in order before fitting
  std::string Ramp;                        // empty: the model's colours, else rainbow
};

// Candidates drawn per point kept: the elimination that spaces the points
// evenly needs several to choose from.
constexpr int kCandidatesPerPoint = 8;

// The named colour ramps, from the bottom of the shape to its top.
const std::vector<std::string>& RampNames();
bool IsRamp(const std::string& name);
Col RampColour(const std::string& name, double t);  // t from 0 (bottom) to 1 (top)

// The largest turn about one axis, either way: a whole turn.
constexpr double kMaxTurnDegrees = 360;

// "x90,y-45": turns about the axes, left to right, each in plain decimal
// degrees within +-kMaxTurnDegrees. False on anything else.
bool ParseTurns(const std::string& text, std::vector<Turn>& turns);

// The shape, or nothing with error set to why the model gives none (no
// geometry, no surface, too few distinct points). times, when given, gets
// what the stages cost (stage_times.h); notes, when given, the textures
// under its points that could not be used. A texture's allocation that
// fails throws std::bad_alloc.
std::optional<Drelmu::TShape> ShapeFromModel(const Model& model, const Options& options, std::string& error,
                                             StageTimes* times = nullptr, std::vector<std::string>* notes = nullptr);

}  // namespace ShapesTool
