// drelm-shapes from-mesh on model files written by the tests (OBJ with its
// material and texture, PLY with vertex colours and as a point cloud, STL):
// the shapes info calls usable, colours from each source, several models in
// one call, and a clear message and exit code for every bad input.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tools/io/library_file.h"
#include "tools/shapes/shapes_tool.h"

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

// A unit cube, one colour a face where colours are asked for.
const char kCubeObjVertices[] =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "vt 0.25 0.5\nvt 0.75 0.5\n";
const char kCubeObjFaces[] = "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 4 8 5 1\n";

std::string ColouredPly(bool faces) {
  std::string ply = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\nproperty float y\nproperty float z\n"
                    "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  if (faces) ply += "element face 12\nproperty list uchar int vertex_indices\n";
  ply += "end_header\n";
  for (int k = 0; k < 8; ++k)  // red below, white on top
    ply += std::to_string(k & 1) + " " + std::to_string(k >> 1 & 1) + " " + std::to_string(k >> 2 & 1) +
           (k & 2 ? " 255 255 255\n" : " 255 0 0\n");
  if (faces)
    ply += "3 0 1 3\n3 0 3 2\n3 4 6 7\n3 4 7 5\n3 0 4 5\n3 0 5 1\n3 2 3 7\n3 2 7 6\n3 0 2 6\n3 0 6 4\n3 1 5 7\n3 1 7 3\n";
  return ply;
}

std::string CloudPly(int n) {
  std::string ply = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(n) +
                    "\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
  for (int i = 0; i < n; ++i)
    ply += std::to_string(i % 10) + " " + std::to_string(i / 10 % 10) + " " + std::to_string(i / 100) + "\n";
  return ply;
}

std::string Stl() {
  std::string stl = "solid s\n";
  const char* tris[] = {"0 0 0  1 0 0  0 1 0", "0 0 0  0 1 0  0 0 1", "0 0 0  0 0 1  1 0 0", "1 0 0  0 1 0  0 0 1"};
  for (const char* t : tris) {
    std::istringstream in(t);
    stl += " facet normal 0 0 0\n  outer loop\n";
    for (int v = 0; v < 3; ++v) {
      double x, y, z;
      in >> x >> y >> z;
      stl += "   vertex " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
    }
    stl += "  endloop\n endfacet\n";
  }
  return stl + "endsolid s\n";
}

std::string Base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

template <typename T>
void Append(std::string& bytes, std::initializer_list<T> values) {
  for (T v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// 2 x 1 pixels: yellow on the left, blue on the right, as PNG bytes.
std::string HalvesPng() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGB;
  const uint8_t pixels[6] = {255, 255, 0, 0, 0, 255};
  std::string png(1024, '\0');
  png_alloc_size_t size = png.size();
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr));
  png.resize(size);
  return png;
}

// A glTF square whose texture the file itself holds: its top edge maps to
// the right half of the picture, its bottom edge to the left.
std::string EmbeddedGltf() {
  std::string buffer;
  Append<float>(buffer, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  Append<float>(buffer, {0.25f, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 0.5f});
  Append<uint16_t>(buffer, {0, 1, 2, 0, 2, 3});
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}],
  "images": [{"uri": "data:image/png;base64,)" + Base64(HalvesPng()) + R"("}],
  "buffers": [{"byteLength": 92, "uri": "data:application/octet-stream;base64,)" + Base64(buffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 32},
                  {"buffer": 0, "byteOffset": 80, "byteLength": 12}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
                {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
}

class ModelFilesTest : public FixtureDir {
 protected:
  Outcome Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = ShapesTool::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  // The cube with material a, whose lines are given.
  std::string CubeObj(const std::string& name, const std::string& material) {
    Write(name + ".mtl", "newmtl a\n" + material);
    return Write(name + ".obj", "mtllib " + name + ".mtl\n" + kCubeObjVertices + "usemtl a\n" + kCubeObjFaces);
  }
  // 2 x 1 pixels: yellow on the left, blue on the right.
  std::string Png(const std::string& name) { return Write(name, HalvesPng()); }
  // A model textured with those halves makes one shape (written, with the
  // warning), with no note: its top point blue, its bottom one yellow.
  void ExpectHalvesTopAndBottom(const std::string& model) {
    Outcome o = Run({"from-mesh", model, Path("out.dat")});
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_EQ(o.err.find("note"), std::string::npos) << o.err;
    auto shapes = Shapes(Path("out.dat"));
    ASSERT_EQ(shapes.size(), 1u);
    const auto& top = shapes[0].Points[0];
    const auto& bottom = shapes[0].Points[359];
    EXPECT_EQ(std::vector<int>({top.R, top.G, top.B}), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(std::vector<int>({bottom.R, bottom.G, bottom.B}), std::vector<int>({255, 255, 0}));
  }
  std::vector<Drelmu::TShape> Shapes(const std::string& path) {
    std::string why;
    auto lib = ToolIo::ReadLibrary(path, why);
    return lib ? lib->Shapes : std::vector<Drelmu::TShape>{};
  }
};

TEST_F(ModelFilesTest, ModelsBecomeAUsableLibrary) {
  const std::string obj = CubeObj("cube", "Kd 0.2 0.4 0.6\n");
  const std::string ply = Write("cube.ply", ColouredPly(true)), stl = Write("tetra.stl", Stl());
  Outcome o = Run({"from-mesh", obj, ply, stl, Path("mine.dat"), "--seed", "7"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, Path("mine.dat") + ": 3 shapes\n");
  EXPECT_EQ(o.err, "");
  Outcome info = Run({"info", Path("mine.dat")});
  EXPECT_EQ(info.code, 0) << info.out;
  EXPECT_NE(info.out.find("usable"), std::string::npos);
  EXPECT_EQ(info.out.find("warning"), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find("note"), std::string::npos) << info.out;  // every shape within view
  // In the order given: the blue material, the red and white cube, the tetrahedron in a ramp.
  auto shapes = Shapes(Path("mine.dat"));
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].Points[100].R, 51);
  EXPECT_EQ(shapes[0].Points[100].B, 153);
  EXPECT_EQ(shapes[1].Points[0].G, 255);  // the top is white
  EXPECT_EQ(shapes[1].Points[359].G, 0);  // the bottom red
  EXPECT_NE(shapes[2].Points[0].R, shapes[2].Points[359].R);
  // The same call again writes the same bytes.
  ASSERT_EQ(Run({"from-mesh", obj, ply, stl, Path("again.dat"), "--seed=7"}).code, 0);
  EXPECT_TRUE(Read(Path("again.dat")) == Read(Path("mine.dat")));
}

TEST_F(ModelFilesTest, TexturesNamedByTheMaterial) {
  Png("halves.png");
  // The faces at the top map to the right half of the texture (blue), all
  // others to the left (yellow).
  Write("tex.mtl", "newmtl a\nKd 1 1 1\nmap_Kd halves.png\n");
  const std::string obj = Write("tex.obj", std::string("mtllib tex.mtl\n") + kCubeObjVertices + "usemtl a\n" +
                                               "f 1/1 2/1 3/2 4/2\nf 5/1 8/2 7/2 6/1\nf 1/1 5/1 6/1 2/1\n"
                                               "f 2/1 6/1 7/2 3/2\nf 3/2 7/2 8/2 4/2\nf 4/2 8/2 5/1 1/1\n");
  ExpectHalvesTopAndBottom(obj);

  // A texture that is missing or no PNG: noted, and the material's colour stands in.
  for (const std::string& texture : {std::string("gone.png"), std::string("fake.png")}) {
    SCOPED_TRACE(texture);
    Write("fake.png", "GIF89a not a png");
    Write("tex.mtl", "newmtl a\nKd 0 1 0\nmap_Kd " + texture + "\n");
    Outcome n = Run({"from-mesh", obj, Path("out.dat")});
    EXPECT_NE(n.err.find("note: texture \"" + texture + "\""), std::string::npos) << n.err;
    EXPECT_NE(n.err.find("the material's colour stands in for it"), std::string::npos) << n.err;
    EXPECT_EQ(Shapes(Path("out.dat"))[0].Points[0].G, 255);
  }
}

TEST_F(ModelFilesTest, TexturesTheFileHolds) {
  ExpectHalvesTopAndBottom(Write("square.gltf", EmbeddedGltf()));
}

TEST_F(ModelFilesTest, PointCloudsAndOptions) {
  const std::string cloud = Write("cloud.ply", CloudPly(1000));
  Outcome o = Run({"from-mesh", "--colours", "fire", cloud, cloud, "--seed", "3", Path("cloud.dat")});
  ASSERT_EQ(o.code, 0) << o.err;
  auto shapes = Shapes(Path("cloud.dat"));
  ASSERT_EQ(shapes.size(), 2u);
  // The points are vertices of the grid, scaled: 9 units apart become about 30.
  std::set<int> xs;
  for (const auto& p : shapes[0].Points) xs.insert(p.X);
  EXPECT_LE(xs.size(), 10u);
  EXPECT_TRUE(std::memcmp(&shapes[0], &shapes[1], sizeof shapes[0]) == 0);

  const std::string cube = Write("cube.ply", ColouredPly(true));
  struct Case {
    std::vector<std::string> extra;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {{"--points", "vertices"}, 1, "it has 8 distinct vertices; 360 distinct points cannot be placed on them"},
      {{"--rotate", "x90,y-45", "--colours=gold", "--points=surface"}, 0, ""},
      {{"--seed", "-1"}, 2, "bad --seed \"-1\""},
      {{"--seed", "4294967296"}, 2, "bad --seed"},
      {{"--rotate", "q90"}, 2, "bad --rotate \"q90\""},
      {{"--colours", "puce"}, 2, "unknown --colours \"puce\" (want one of rainbow, fire, ice"},
      {{"--points", "edges"}, 2, "bad --points \"edges\" (want surface or vertices)"},
      {{"--shiny", "1"}, 2, "unknown option --shiny"},
      {{"--seed"}, 2, "--seed needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra[0]);
    std::vector<std::string> args = {"from-mesh", cube, cube, Path("out.dat")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Outcome r = Run(args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_NE(Run({"from-mesh", cloud, Path("x.dat"), "--points", "surface"}).err.find("cloud.ply: it has no faces"),
            std::string::npos);
}

TEST_F(ModelFilesTest, BadModelsAreNamedAndNothingIsWritten) {
  const std::string good = CubeObj("good", "Kd 1 0 0\n");
  struct Case {
    const char* name;
    std::string path;
    std::string err;
  };
  const Case cases[] = {
      {"missing", Path("missing.obj"), "missing.obj: cannot read the file"},
      {"a folder", dir_.string(), ": is a folder, not a model file"},
      {"not a model", Write("junk.bin", std::string(2000, '\x01')), "junk.bin: not a 3D model Assimp can read"},
      {"nothing in it", Write("junk.obj", std::string(2000, '\x01')), "junk.obj: it holds no geometry"},
      {"empty", Write("empty.stl", ""), "empty.stl: not a 3D model Assimp can read"},
      {"no geometry", Write("bare.obj", "# nothing but a comment\no thing\n"), "bare.obj: "},
      {"flat", Write("flat.obj", "v 0 0 0\nv 1 1 1\nv 2 2 2\nv 3 3 3\nf 1 2 3\nf 2 3 4\n"), "flat.obj: its faces enclose no area"},
      {"too few vertices", Write("few.ply", CloudPly(300)), "few.ply: it has 300 distinct vertices"},
      {"face beyond the vertices", Write("beyond.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"), "beyond.obj: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("out.dat", "as it was");
    Outcome o = Run({"from-mesh", good, c.path, Path("out.dat")});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Read(Path("out.dat")), "as it was");
  }
}

}  // namespace
