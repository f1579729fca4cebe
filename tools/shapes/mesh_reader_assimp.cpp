// The model reader on Assimp. Only triangulation is asked of Assimp: the
// meshes are placed by walking the node tree here, and the indices are
// checked while they are copied, which costs little beside reading the file
// (Assimp's own validation and pre-transformation passes would cost more).
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>

#include "tools/io/whole_file.h"
#include "tools/shapes/mesh_reader.h"
#include "tools/shapes/png_texture.h"

namespace ShapesTool {

namespace {

// Beyond these a file is damaged or hostile, not a model anyone draws.
constexpr size_t kMaxNodes = 1 << 20;
constexpr uintmax_t kMaxTextureFileBytes = uintmax_t{256} << 20;

double Channel(float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) * 255 : 0; }
Col ToCol(const aiColor4D& c) { return {Channel(c.r), Channel(c.g), Channel(c.b)}; }

std::string FirstLine(std::string text) {
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

class Reader {
 public:
  Reader(const aiScene& scene, const std::filesystem::path& folder, std::vector<std::string>& notes)
      : scene_(scene), folder_(folder), notes_(notes) {}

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

  void AddMaterial(const aiMaterial& material, Surface& s) {
    // Assimp gives every model without materials one named DefaultMaterial,
    // with a grey of its own choosing: that is no colour of the model's.
    aiString name;
    bool is_default = material.Get(AI_MATKEY_NAME, name) == AI_SUCCESS && std::string(name.C_Str()) == AI_DEFAULT_MATERIAL_NAME;
    aiColor4D diffuse;
    if (!is_default && material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) s.Diffuse = ToCol(diffuse);
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS)
      s.TextureIndex = TextureIndex(texture.C_Str());
  }

  int TextureIndex(const std::string& name) {
    auto known = textures_.find(name);
    if (known != textures_.end()) return known->second;
    Texture texture;
    int index = -1;
    std::string problem = Load(name, texture);
    if (problem.empty()) {
      index = static_cast<int>(model_.Textures.size());
      model_.Textures.push_back(std::move(texture));
    } else {
      notes_.push_back("texture \"" + name + "\" " + problem + "; the material's colour stands in for it");
    }
    textures_[name] = index;
    return index;
  }

  // An empty string when the texture was decoded, else what kept it back.
  std::string Load(const std::string& name, Texture& texture) {
    if (const aiTexture* embedded = scene_.GetEmbeddedTexture(name.c_str())) {
      if (!embedded->pcData) return "is empty";
      if (embedded->mHeight == 0) {  // a compressed file held in the model
        const auto* bytes = reinterpret_cast<const uint8_t*>(embedded->pcData);
        if (!LooksLikePng(bytes, embedded->mWidth)) return "is not a PNG picture";
        return DecodePng(bytes, embedded->mWidth, texture) ? "" : "is a damaged PNG picture";
      }
      if (uint64_t{embedded->mWidth} * embedded->mHeight > kMaxTexturePixels) return "is too large";
      texture.Width = static_cast<int>(embedded->mWidth);
      texture.Height = static_cast<int>(embedded->mHeight);
      for (uint64_t k = 0; k < uint64_t{embedded->mWidth} * embedded->mHeight; ++k) {
        const aiTexel& t = embedded->pcData[k];
        texture.Rgb.insert(texture.Rgb.end(), {t.r, t.g, t.b});
      }
      return "";
    }
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::filesystem::path path = folder_ / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "is not beside the model";
    std::string file, why;
    if (!ToolIo::ReadWholeFile(path.string(), file, why, static_cast<int64_t>(kMaxTextureFileBytes))) return "cannot be read";
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    if (!LooksLikePng(bytes, file.size())) return "is not a PNG picture";
    return DecodePng(bytes, file.size(), texture) ? "" : "is a damaged PNG picture";
  }

  const aiScene& scene_;
  std::filesystem::path folder_;
  std::vector<std::string>& notes_;
  Model model_;
  std::map<std::string, int> textures_;
};

}  // namespace

bool ModelReaderAvailable() { return true; }

std::optional<Model> ReadModel(const std::string& path, std::string& error, std::vector<std::string>& notes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
    error = std::filesystem::is_directory(path, ec) ? "is a folder, not a model file" : "cannot read the file";
    return std::nullopt;
  }
  try {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    if (!scene) {
      std::string why = FirstLine(importer.GetErrorString());
      error = "not a 3D model Assimp can read" + (why.empty() ? std::string() : " (" + why + ")");
      return std::nullopt;
    }
    return Reader(*scene, std::filesystem::path(path).parent_path(), notes).Read();
  } catch (const std::bad_alloc&) {
    error = "out of memory while reading it";
  } catch (const std::exception& e) {
    error = "not a 3D model Assimp can read (" + FirstLine(e.what()) + ")";
  }
  return std::nullopt;
}

}  // namespace ShapesTool
