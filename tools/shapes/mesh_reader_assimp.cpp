// The model reader on Assimp. Assimp is asked to validate what it read
// before any step works on it: a damaged file (a face naming a vertex that
// does not exist, a binary file cut short) otherwise sends its triangulation
// outside the meshes. The meshes are then placed by walking the node tree
// here, and the indices are checked again while they are copied. A PLY whose
// header is damaged, or claims more than the file holds, is refused before
// Assimp reads it (ply_header.h). The files Assimp opens beside the model go through
// SideFiles, so one that is missing (an OBJ's material library) becomes a
// note, and so does one that is no regular file: a named pipe would hold
// the read up for ever, and a folder would fail the whole model. The
// textures the materials name are found here but decoded only when the
// points on them are coloured (mesh_model.h).
#include <assimp/DefaultIOSystem.h>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <assimp/Importer.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "tools/io/whole_file.h"
#include "tools/shapes/mesh_reader.h"
#include "tools/shapes/ply_header.h"
#include "tools/shapes/stage_times.h"
#include "tools/shapes/texture_decoder.h"

namespace ShapesTool {

namespace {

// Beyond these a file is damaged or hostile, not a model anyone draws.
constexpr size_t kMaxNodes = 1 << 20;
constexpr uintmax_t kMaxTextureFileBytes = uintmax_t{256} << 20;
// As much of a file as is read for its PLY header.
constexpr size_t kPlyHeadBytes = 1 << 16;

// Faces of more corners than this are split into triangles here, as fans
// from their first corner, before Assimp triangulates the rest: its
// triangulation costs the square of a face's corners (a few seconds of
// processor time for one of 32,767, the most a face may have), so a file of
// a few megabytes would keep it busy for minutes, one of a hundred for
// hours. A fan is exact for a convex face, which such faces mostly are (a
// disc, the cap of a cylinder); a concave one gains area outside its
// outline, which the note says.
constexpr unsigned kMostCornersTriangulated = 4096;

// Readies a scene that passed Assimp's check for its triangulation: each
// face of more than kMostCornersTriangulated corners becomes the triangles
// of a fan. Returns how many faces it split.
size_t SplitLargeFacesAsFans(aiScene& scene) {
  size_t split = 0;
  for (unsigned m = 0; scene.mMeshes && m < scene.mNumMeshes; ++m) {
    aiMesh* mesh = scene.mMeshes[m];
    if (!mesh || !mesh->mFaces) continue;
    uint64_t faces = 0;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const unsigned corners = mesh->mFaces[f].mNumIndices;
      faces += corners > kMostCornersTriangulated ? corners - 2 : 1;
    }
    if (faces == mesh->mNumFaces || faces > UINT32_MAX) continue;  // none to split, or too many to hold
    aiFace* fanned = new aiFace[faces];
    unsigned types = 0;
    size_t at = 0;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices <= kMostCornersTriangulated) {
        if (face.mNumIndices > 0)
          types |= face.mNumIndices > 3 ? unsigned{aiPrimitiveType_POLYGON} : 1u << (face.mNumIndices - 1);
        fanned[at].mNumIndices = face.mNumIndices;  // moved: a copy of an aiFace copies its corners
        fanned[at++].mIndices = std::exchange(face.mIndices, nullptr);
        continue;
      }
      ++split;
      types |= aiPrimitiveType_TRIANGLE;
      const unsigned* corner = face.mIndices;
      for (unsigned k = 1; k + 1 < face.mNumIndices; ++k, ++at) {
        fanned[at].mNumIndices = 3;
        fanned[at].mIndices = new unsigned[3]{corner[0], corner[k], corner[k + 1]};
      }
    }
    delete[] mesh->mFaces;
    mesh->mFaces = fanned;
    mesh->mNumFaces = static_cast<unsigned>(faces);
    mesh->mPrimitiveTypes = types;
  }
  return split;
}

// Readies a scene just read for the check. A point cloud (a mesh of vertices
// without faces) gets a face of one index per vertex, as Assimp's readers of
// point formats give it, since the check takes a mesh without faces for a
// damaged one. False when no mesh holds a vertex: nothing is triangulated,
// and the model is refused for holding no geometry.
bool ReadyForTheCheck(aiScene& scene) {
  bool any = false;
  for (unsigned k = 0; scene.mMeshes && k < scene.mNumMeshes; ++k) {
    aiMesh* mesh = scene.mMeshes[k];
    if (!mesh || !mesh->mVertices || mesh->mNumVertices == 0) continue;
    any = true;
    if (mesh->mNumFaces != 0) continue;
    delete[] mesh->mFaces;
    mesh->mFaces = new aiFace[mesh->mNumVertices];
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      mesh->mFaces[v].mNumIndices = 1;
      mesh->mFaces[v].mIndices = new unsigned[1]{v};
    }
    mesh->mNumFaces = mesh->mNumVertices;
    mesh->mPrimitiveTypes |= aiPrimitiveType_POINT;
  }
  return any;
}

double Channel(float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) * 255 : 0; }
Col ToCol(const aiColor4D& c) { return {Channel(c.r), Channel(c.g), Channel(c.b)}; }

std::string FirstLine(std::string text) {
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// The files Assimp opens while it reads one model: from the disk, or, for a
// model's bytes, those bytes as the model and no other file (Assimp's own
// reading from memory would serve them again as any file named like the
// model, the OBJ reader's guess at a material library among them). Only
// regular files are opened: Assimp opens with fopen, which waits for ever
// on a named pipe nobody writes, and its readers take a folder that opened
// for a file that fails to read. Those beside the model that cannot be
// used are kept, with the reason, to be named in a note.
class SideFiles : public Assimp::DefaultIOSystem {
 public:
  struct Unused {
    std::string Name, Reason;
  };
  void Start(const std::string& model, std::optional<std::string_view> bytes) {
    model_ = model;
    bytes_ = bytes;
    unused_.clear();
    opened_ = 0;
  }
  bool Exists(const char* file) const override {
    if (bytes_) return file == model_;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
  }
  Assimp::IOStream* Open(const char* file, const char* mode) override {
    if (file == model_ && bytes_)
      return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(bytes_->data()), bytes_->size());
    if (bytes_) {
      Missed(file, "which is not beside it");
      return nullptr;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
      if (file != model_) Missed(file, "which is not beside it");
      return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
      if (file != model_)
        Missed(file, std::filesystem::is_directory(status) ? "which is a folder" : "which is not a regular file");
      return nullptr;
    }
    Assimp::IOStream* stream = DefaultIOSystem::Open(file, mode);
    if (file != model_) {
      if (stream) ++opened_;
      else Missed(file, "which cannot be read");
    }
    return stream;
  }
  // The files the model names that could not be used, as it names them.
  const std::vector<Unused>& NotUsed() const { return unused_; }
  // True when some file beside the model was read.
  bool AnyOpened() const { return opened_ > 0; }

 private:
  void Missed(std::string file, const std::string& reason) {
    std::string folder = std::filesystem::path(model_).parent_path().string();
    if (!folder.empty() && file.rfind(folder + "/", 0) == 0) file.erase(0, folder.size() + 1);
    // After a library that is not found, the OBJ reader tries the model's
    // own name with its ending: a guess of its own, not a file the model
    // names.
    namespace fs = std::filesystem;
    if (!unused_.empty() && fs::path(file).stem() == fs::path(model_).stem()) return;
    for (const Unused& known : unused_)
      if (known.Name == file) return;
    unused_.push_back({file, reason});
  }

  std::string model_;
  std::optional<std::string_view> bytes_;
  std::vector<Unused> unused_;
  int opened_ = 0;
};

class Reader {
 public:
  // folder: where textures named by the model lie; empty for none.
  Reader(const aiScene& scene, const std::filesystem::path& folder, bool materials_known)
      : scene_(scene), folder_(folder), materials_known_(materials_known) {}

  Model Read() {
    if (scene_.mRootNode) {
      std::vector<std::pair<const aiNode*, aiMatrix4x4>> stack = {{scene_.mRootNode, scene_.mRootNode->mTransformation}};
      size_t visited = 0;
      while (!stack.empty() && ++visited <= kMaxNodes) {
        auto [node, transform] = stack.back();
        stack.pop_back();
        for (unsigned k = 0; k < node->mNumMeshes; ++k)
          if (node->mMeshes && node->mMeshes[k] < scene_.mNumMeshes) AddMesh(*scene_.mMeshes[node->mMeshes[k]], transform);
        for (unsigned k = 0; node->mChildren && k < node->mNumChildren; ++k)
          if (node->mChildren[k]) stack.push_back({node->mChildren[k], transform * node->mChildren[k]->mTransformation});
      }
    } else {
      for (unsigned k = 0; k < scene_.mNumMeshes; ++k) AddMesh(*scene_.mMeshes[k], aiMatrix4x4());
    }
    return std::move(model_);
  }

 private:
  void AddMesh(const aiMesh& mesh, const aiMatrix4x4& transform) {
    if (!mesh.mVertices || mesh.mNumVertices == 0) return;
    Surface s;
    s.Positions.reserve(mesh.mNumVertices);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      aiVector3D p = transform * mesh.mVertices[v];
      s.Positions.push_back({p.x, p.y, p.z});
    }
    if (mesh.mColors[0]) {
      s.Colours.reserve(mesh.mNumVertices);
      for (unsigned v = 0; v < mesh.mNumVertices; ++v) s.Colours.push_back(ToCol(mesh.mColors[0][v]));
    }
    if (mesh.mTextureCoords[0]) {
      s.Uvs.reserve(mesh.mNumVertices);
      for (unsigned v = 0; v < mesh.mNumVertices; ++v)
        s.Uvs.push_back({mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
    }
    if (mesh.mFaces) {
      s.Triangles.reserve(mesh.mNumFaces);
      for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3 || !face.mIndices) continue;  // points and lines have no area
        const unsigned* i = face.mIndices;
        if (i[0] < mesh.mNumVertices && i[1] < mesh.mNumVertices && i[2] < mesh.mNumVertices)
          s.Triangles.push_back({i[0], i[1], i[2]});
      }
    }
    if (mesh.mMaterialIndex < scene_.mNumMaterials && scene_.mMaterials[mesh.mMaterialIndex])
      AddMaterial(*scene_.mMaterials[mesh.mMaterialIndex], s);
    model_.Surfaces.push_back(std::move(s));
  }

  // Assimp gives a model without materials one of its own making, which is
  // no colour of the model's: named DefaultMaterial in a grey of its choosing
  // (OBJ, STL), or without a name in plain white (PLY, glTF).
  static bool MadeByAssimp(const aiMaterial& material, const aiColor4D& diffuse) {
    aiString name;
    if (material.Get(AI_MATKEY_NAME, name) != AI_SUCCESS || name.length == 0)
      return diffuse.r == 1 && diffuse.g == 1 && diffuse.b == 1;
    return std::string(name.C_Str()) == AI_DEFAULT_MATERIAL_NAME;
  }

  void AddMaterial(const aiMaterial& material, Surface& s) {
    aiColor4D diffuse;
    if (materials_known_ && material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS &&
        !MadeByAssimp(material, diffuse))
      s.Diffuse = ToCol(diffuse);
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS)
      s.TextureIndex = TextureIndex(texture.C_Str());
  }

  // The texture of that name, left to be decoded when its points are
  // coloured. One file named several ways ("./a.png", "maps/../a.png", a
  // link to it) is one texture.
  int TextureIndex(const std::string& name) {
    auto spelt = by_name_.find(name);
    if (spelt != by_name_.end()) return spelt->second;
    std::string key;
    Texture texture = Undecoded(name, key);
    auto [known, added] = by_file_.emplace(key, static_cast<int>(model_.Textures.size()));
    if (added) model_.Textures.push_back(std::move(texture));
    by_name_[name] = known->second;
    return known->second;
  }

  // The texture the model names, as what decodes it; key gets what tells
  // one texture from another (the file's own path, with links and dots
  // resolved, or the texture the model holds).
  Texture Undecoded(const std::string& name, std::string& key) {
    Texture texture;
    texture.Name = name;
    if (const aiTexture* embedded = scene_.GetEmbeddedTexture(name.c_str())) {
      key = "embedded " + std::to_string(reinterpret_cast<uintptr_t>(embedded));
      texture.Decode = Embedded(*embedded);
      return texture;
    }
    key = "missing " + name;
    texture.Decode = [](Texture&) { return std::string("is not beside the model"); };
    if (folder_.empty()) return texture;
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::canonical(folder_ / relative, ec);
    if (ec) return texture;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::is_regular_file(status)) {
      // Never opened: a named pipe would hold the colouring up for ever.
      const std::string why = std::filesystem::is_directory(status) ? "is a folder" : "is not a regular file";
      texture.Decode = [why](Texture&) { return why; };
      return texture;
    }
    key = "file " + path.string();
    texture.Decode = [path](Texture& decoded) {
      std::string file, why;
      if (!ToolIo::ReadWholeFile(path.string(), file, why, static_cast<int64_t>(kMaxTextureFileBytes)))
        return std::string("cannot be read");
      return DecodeTexture(reinterpret_cast<const uint8_t*>(file.data()), file.size(), decoded);
    };
    return texture;
  }

  // A texture the file holds, copied out of the scene, which is freed
  // before any point is coloured: a compressed picture's bytes, or texels.
  static std::function<std::string(Texture&)> Embedded(const aiTexture& embedded) {
    if (!embedded.pcData) return [](Texture&) { return std::string("is empty"); };
    if (embedded.mHeight == 0) {
      auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(embedded.pcData), embedded.mWidth);
      return [bytes](Texture& decoded) {
        return DecodeTexture(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), decoded);
      };
    }
    const uint64_t width = embedded.mWidth, height = embedded.mHeight;
    if (width * height > kMaxTexturePixels) {
      const std::string problem = TooLargeTexture(width, height);
      return [problem](Texture&) { return problem; };
    }
    auto pixels = std::make_shared<Texture>();
    pixels->Width = static_cast<int>(width);
    pixels->Height = static_cast<int>(height);
    pixels->Rgb.reserve(width * height * 3);
    for (uint64_t k = 0; k < width * height; ++k) {
      const aiTexel& t = embedded.pcData[k];
      pixels->Rgb.insert(pixels->Rgb.end(), {t.r, t.g, t.b});
    }
    return [pixels](Texture& decoded) {
      decoded = *pixels;
      return std::string();
    };
  }

  const aiScene& scene_;
  std::filesystem::path folder_;
  bool materials_known_;
  Model model_;
  std::map<std::string, int> by_name_, by_file_;  // into model_.Textures
};

}  // namespace

struct ModelReader::State {
  Assimp::Importer importer;
  SideFiles* files = new SideFiles;  // the importer's to delete
  bool unused_noted = false;          // the files of this read that could not be used are noted
  State() { importer.SetIOHandler(files); }

  // Notes the files beside the model that could not be used, also when the
  // model (read: false) fails for the want of one (a glTF's buffer). True
  // unless the model's materials are names alone, none of the files it
  // names having been read, which Assimp gives a grey of its own.
  bool NoteUnusedFiles(std::vector<std::string>& notes, bool read) {
    const bool materials_known = files->NotUsed().empty() || files->AnyOpened();
    if (std::exchange(unused_noted, true)) return materials_known;
    for (const SideFiles::Unused& unused : files->NotUsed())
      notes.push_back("the model names \"" + unused.Name + "\", " + unused.Reason +
                      (materials_known || !read ? "" : ": its materials' colours are unknown"));
    return materials_known;
  }

  // The model of the scene the importer has just read (or failed to), once
  // Assimp has checked and triangulated it.
  std::optional<Model> Take(const aiScene* scene, const std::filesystem::path& folder, std::string& error,
                            std::vector<std::string>& notes, StageTimes* times) {
    StageClock check(Stage(times, &StageTimes::CheckMs));
    // The importer's own scene, which its steps change in place too: its
    // check of everything the faces and nodes refer to, then the
    // triangulation, which trusts them.
    size_t split = 0;
    if (scene && ReadyForTheCheck(const_cast<aiScene&>(*scene))) {
      scene = importer.ApplyPostProcessing(aiProcess_ValidateDataStructure);
      if (scene) split = SplitLargeFacesAsFans(const_cast<aiScene&>(*scene));
      if (scene) scene = importer.ApplyPostProcessing(aiProcess_Triangulate);
    }
    check.Stop();
    const bool materials_known = NoteUnusedFiles(notes, scene != nullptr);
    if (!scene) {
      std::string why = FirstLine(importer.GetErrorString());
      // An allocation that failed inside Assimp comes back as its message.
      if (why == std::bad_alloc().what()) throw std::bad_alloc();
      error = "not a 3D model Assimp can read" + (why.empty() ? std::string() : " (" + why + ")");
      return std::nullopt;
    }
    if (split)
      notes.push_back((split == 1 ? std::string("a face") : std::to_string(split) + " faces") + " of more than " +
                      std::to_string(kMostCornersTriangulated) + " corners " + (split == 1 ? "is" : "are") +
                      " split into triangles fanning from one corner, exact for convex faces only");
    StageClock copy(Stage(times, &StageTimes::CopyMs));
    Model model = Reader(*scene, folder, materials_known).Read();
    copy.Stop();
    StageClock freeing(Stage(times, &StageTimes::ReadMs));  // as much a part of the read
    importer.FreeScene();
    return model;
  }

  // Reads the model named name (from bytes when given, else from the disk)
  // and takes it; what Assimp throws becomes the error, but for a failed
  // allocation, which is thrown on as std::bad_alloc.
  std::optional<Model> ReadAndTake(const std::string& name, std::optional<std::string_view> bytes,
                                   const std::filesystem::path& folder, std::string& error,
                                   std::vector<std::string>& notes, StageTimes* times) {
    try {
      files->Start(name, bytes);
      unused_noted = false;
      StageClock read(Stage(times, &StageTimes::ReadMs));
      const aiScene* scene = importer.ReadFile(name, 0);
      read.Stop();
      return Take(scene, folder, error, notes, times);
    } catch (const std::bad_alloc&) {
      importer.FreeScene();
      throw;
    } catch (const std::exception& e) {
      NoteUnusedFiles(notes, false);
      error = "not a 3D model Assimp can read (" + FirstLine(e.what()) + ")";
    }
    importer.FreeScene();
    return std::nullopt;
  }
};

bool ModelReaderAvailable() { return true; }

ModelReader::ModelReader() : state_(std::make_unique<State>()) {}
ModelReader::~ModelReader() = default;

std::optional<Model> ModelReader::Read(const std::string& path, std::string& error, std::vector<std::string>& notes,
                                       StageTimes* times) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
    error = !std::filesystem::exists(path, ec)      ? "the file does not exist"
            : std::filesystem::is_directory(path, ec) ? "is a folder, not a model file"
                                                      : "cannot read the file";
    return std::nullopt;
  }
  std::string head(kPlyHeadBytes, '\0');
  std::ifstream in(path, std::ios::binary);
  head.resize(static_cast<size_t>(in.read(head.data(), static_cast<std::streamsize>(head.size())).gcount()));
  error = PlyHeaderProblem(head, std::filesystem::file_size(path, ec));
  if (!error.empty()) return std::nullopt;
  // A model named without a folder lies in the current one, and so do the
  // textures it names.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return state_->ReadAndTake(path, std::nullopt, folder.empty() ? "." : folder, error, notes, times);
}

std::optional<Model> ModelReader::ReadBytes(std::string_view bytes, const std::string& extension, std::string& error,
                                            std::vector<std::string>& notes) {
  error = PlyHeaderProblem(bytes.substr(0, kPlyHeadBytes), bytes.size());
  if (!error.empty()) return std::nullopt;
  return state_->ReadAndTake("model." + extension, bytes, {}, error, notes, nullptr);
}

bool ModelReader::ReadsExtension(const std::string& extension) const {
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return !lower.empty() && state_->importer.IsExtensionSupported("." + lower);
}

}  // namespace ShapesTool
