// The model reader of a tree built without Assimp (the Windows cross build:
// Debian has no Assimp for MinGW-w64). from-mesh reports that it is missing.
#include "tools/shapes/mesh_reader.h"

namespace ShapesTool {

namespace {

const char kMissing[] =
    "this drelm-shapes was built without a 3D model reader; from-mesh needs the Linux build, which reads "
    "models with Assimp";

}  // namespace

bool ModelReaderAvailable() { return false; }

struct ModelReader::State {};

ModelReader::ModelReader() = default;
ModelReader::~ModelReader() = default;

std::optional<Model> ModelReader::Read(const std::string&, std::string& error, std::vector<std::string>&, StageTimes*) {
  error = kMissing;
  return std::nullopt;
}

std::optional<Model> ModelReader::ReadBytes(std::string_view, const std::string&, std::string& error,
                                            std::vector<std::string>&) {
  error = kMissing;
  return std::nullopt;
}

bool ModelReader::ReadsExtension(const std::string&) const { return false; }

}  // namespace ShapesTool
