// Reading 3D model files into a Model (mesh_model.h). Two builds of it exist:
// mesh_reader_assimp.cpp (Assimp reads OBJ, PLY, STL, glTF, 3DS, FBX and
// more; textures are decoded by texture_decoder.h) and mesh_reader_unavailable.cpp
// for trees without Assimp, such as the Windows cross build, where from-mesh
// says it is not there.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/shapes/mesh_model.h"
#include "tools/shapes/stage_times.h"

namespace ShapesTool {

// False in a build without a model reader; ModelReader then always fails.
bool ModelReaderAvailable();

// One reader for any number of models: setting up Assimp's importers costs
// more than reading a small file, so a reader is kept for all of them.
class ModelReader {
 public:
  ModelReader();
  ~ModelReader();
  ModelReader(const ModelReader&) = delete;
  ModelReader& operator=(const ModelReader&) = delete;

  // The model in the file at path, with every mesh in the frame of the
  // file's root. On failure returns nothing and sets error (without the
  // path), for example "cannot read the file" or what the reader made of it.
  // notes gets what was read with a compromise (a material library that is
  // missing, faces split as fans); the model's textures are tried when its
  // points are coloured. times, when given, gets what the stages cost
  // (stage_times.h). An allocation that fails throws std::bad_alloc, for
  // the caller to say which limit the model needs more than.
  std::optional<Model> Read(const std::string& path, std::string& error, std::vector<std::string>& notes,
                            StageTimes* times = nullptr);

  // The same for a file's bytes, read as a file whose name ends in
  // .extension; no other file is looked for (the materials or textures it
  // names are missing). For the fuzz tests, which feed whole files.
  std::optional<Model> ReadBytes(std::string_view bytes, const std::string& extension, std::string& error,
                                 std::vector<std::string>& notes);

  // True when a file whose name ends in .extension (any case, without the
  // dot) would be read as a model: such a file is no place for a shape
  // library.
  bool ReadsExtension(const std::string& extension) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ShapesTool
