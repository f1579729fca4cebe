// drelm-shapes from-mesh on model files written by the tests (OBJ with its
// material and texture, PLY with vertex colours, without and as a point
// cloud, STL, glTF): the shapes info calls usable, colours from each source
// and the ramp for a model with none of its own, several models in one call,
// a clear message and exit code for every bad input (damaged ones too, and
// those Assimp crashes on), and an output that would replace a model
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/fixture_dir.h"
#include "tests/tools/texture_pictures.h"
#include "tools/io/library_file.h"
#include "tools/shapes/model_child.h"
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

// The cube without colours, as ASCII or as binary (little endian).
std::string PlainPly(bool binary) {
  std::string ply = std::string("ply\nformat ") + (binary ? "binary_little_endian" : "ascii") +
                    " 1.0\nelement vertex 8\nproperty float x\nproperty float y\nproperty float z\n"
                    "element face 12\nproperty list uchar int vertex_indices\nend_header\n";
  const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  for (int k = 0; k < 8; ++k) {
    const float p[3] = {float(k & 1), float(k >> 1 & 1), float(k >> 2 & 1)};
    if (binary) ply.append(reinterpret_cast<const char*>(p), sizeof p);
    else ply += std::to_string(k & 1) + " " + std::to_string(k >> 1 & 1) + " " + std::to_string(k >> 2 & 1) + "\n";
  }
  for (const auto& f : faces) {
    if (binary) {
      ply += '\3';
      ply.append(reinterpret_cast<const char*>(f), sizeof f);
    } else {
      ply += "3 " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + "\n";
    }
  }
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
std::string HalvesPng() { return TexturePictures::Picture("png", 2, 1, TexturePictures::kHalves); }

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

// A glTF triangle standing upright, with no material.
std::string PlainGltf() {
  std::string buffer;
  Append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" + Base64(buffer) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}]})";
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
  // Each model is read apart, in a child process, and gives the very shape
  // it gives when read in this one.
  ShapesTool::ModelReader reader;
  ShapesTool::Options seven;
  seven.Seed = 7;
  const std::string models[] = {obj, ply, stl};
  for (size_t k = 0; k < 3; ++k) {
    ShapesTool::ModelShape here = ShapesTool::ShapeOfModel(reader, models[k], seven);
    ASSERT_TRUE(here.Shape) << here.Error;
    EXPECT_TRUE(std::memcmp(&*here.Shape, &shapes[k], sizeof shapes[k]) == 0) << models[k];
  }
}

TEST_F(ModelFilesTest, TexturesNamedByTheMaterial) {
  // The faces at the top map to the right half of the texture (blue), all
  // others to the left (yellow), in each format whose colours are exact.
  const std::string obj = Write("tex.obj", std::string("mtllib tex.mtl\n") + kCubeObjVertices + "usemtl a\n" +
                                               "f 1/1 2/1 3/2 4/2\nf 5/1 8/2 7/2 6/1\nf 1/1 5/1 6/1 2/1\n"
                                               "f 2/1 6/1 7/2 3/2\nf 3/2 7/2 8/2 4/2\nf 4/2 8/2 5/1 1/1\n");
  for (const std::string format : {"png", "tga", "bmp"}) {
    SCOPED_TRACE(format);
    Write("halves." + format, TexturePictures::Picture(format, 2, 1, TexturePictures::kHalves));
    Write("tex.mtl", "newmtl a\nKd 1 1 1\nmap_Kd halves." + format + "\n");
    ExpectHalvesTopAndBottom(obj);
  }

  // A texture that cannot be used: noted with the reason, and the
  // material's colour stands in.
  Write("fake.png", "GIF89a not a png");
  Write("cut.png", HalvesPng().substr(0, 40));
  Write("huge.png", TexturePictures::PngHeader(16384, 16384));
  struct Case {
    std::string texture, reason;
  };
  const Case cases[] = {
      {"gone.png", "is not beside the model"},
      {"fake.png", "is not a picture Drelm reads (PNG, JPEG, TGA or BMP)"},
      {"cut.png", "is a damaged PNG picture"},
      {"huge.png", "is too large (16384 x 16384 pixels; at most 67108864 are read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    Write("tex.mtl", "newmtl a\nKd 0 1 0\nmap_Kd " + c.texture + "\n");
    Outcome n = Run({"from-mesh", obj, Path("out.dat")});
    EXPECT_NE(n.err.find("note: texture \"" + c.texture + "\" " + c.reason + "; the material's colour stands in for it"),
              std::string::npos)
        << n.err;
    EXPECT_EQ(Shapes(Path("out.dat"))[0].Points[0].G, 255);
  }

  // A model of thousands of materials may name as many missing textures:
  // the first few are named, the rest counted.
  std::string library;
  for (int k = 0; k < 30; ++k) library += "newmtl m" + std::to_string(k) + "\nmap_Kd gone" + std::to_string(k) + ".png\n";
  Write("many.mtl", library);
  Outcome many = Run({"from-mesh", Write("many.obj", TexturePictures::SquaresObj(30, "many.mtl")), Path("out.dat")});
  const std::regex line("(^|\n)[^\n]*many.obj: note: texture \"gone[0-9]+.png\" is not beside the model; the material.s colour stands in for it");
  EXPECT_EQ(std::distance(std::sregex_iterator(many.err.begin(), many.err.end(), line), std::sregex_iterator()), 5)
      << many.err;
  EXPECT_NE(many.err.find("many.obj: note: ... and 25 more textures that could not be used\n"), std::string::npos)
      << many.err;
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

TEST_F(ModelFilesTest, FacesOfThousandsOfCornersAreSplitAsFans) {
  // Assimp's triangulation of a face costs the square of its corners (a
  // few seconds for one of 32,767): a face of more than 4096 is split here,
  // with a note, and its shape is made. A disc of 5000 corners, as a binary
  // PLY of two-byte numbers and as an OBJ.
  constexpr int kCorners = 5000;
  std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(kCorners) +
                    "\nproperty float x\nproperty float y\nproperty float z\nelement face 1\n"
                    "property list ushort ushort vertex_indices\nend_header\n";
  std::string obj, face = "f";
  for (int k = 0; k < kCorners; ++k) {
    const float x = float(std::cos(2 * M_PI * k / kCorners)), y = float(std::sin(2 * M_PI * k / kCorners));
    Append<float>(ply, {x, y, 0});
    obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    face += " " + std::to_string(k + 1);
  }
  Append<uint16_t>(ply, {uint16_t(kCorners)});
  for (int k = 0; k < kCorners; ++k) Append<uint16_t>(ply, {uint16_t(k)});
  for (const std::string& model : {Write("disc.ply", ply), Write("disc.obj", obj + face + "\n")}) {
    SCOPED_TRACE(model);
    Outcome o = Run({"from-mesh", model, model, Path("out.dat")});
    EXPECT_EQ(o.code, 0);
    const std::string note = model + ": note: a face of more than 4096 corners is split into triangles fanning from "
                                     "one corner, exact for convex faces only\n";
    EXPECT_EQ(o.err, note + note);
    EXPECT_EQ(Shapes(Path("out.dat")).size(), 2u);
  }
}

TEST_F(ModelFilesTest, BadModelsAreNamedAndNothingIsWritten) {
  const std::string good = CubeObj("good", "Kd 1 0 0\n");
  struct Case {
    const char* name;
    std::string path;
    std::string err;
  };
  const Case cases[] = {
      {"missing", Path("missing.obj"), "missing.obj: the file does not exist"},
      {"a folder", dir_.string(), ": is a folder, not a model file"},
      {"not a model", Write("junk.bin", std::string(2000, '\x01')), "junk.bin: not a 3D model Assimp can read"},
      {"nothing in it", Write("junk.obj", std::string(2000, '\x01')), "junk.obj: it holds no geometry"},
      {"empty", Write("empty.stl", ""), "empty.stl: not a 3D model Assimp can read"},
      {"no geometry", Write("bare.obj", "# nothing but a comment\no thing\n"), "bare.obj: "},
      {"flat", Write("flat.obj", "v 0 0 0\nv 1 1 1\nv 2 2 2\nv 3 3 3\nf 1 2 3\nf 2 3 4\n"), "flat.obj: its faces enclose no area"},
      {"too few vertices", Write("few.ply", CloudPly(300)), "few.ply: it has 300 distinct vertices"},
      {"face beyond the vertices", Write("beyond.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"), "beyond.obj: "},
      // Assimp checks these before it triangulates them.
      {"PLY face beyond the vertices",
       Write("beyond.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                           "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                           "0 0 0\n1 0 0\n0 1 0\n5 0 1 2 -7 99999\n"),
       "beyond.ply: not a 3D model Assimp can read (Validation failed: "},
      {"binary PLY cut short", Write("cut.ply", PlainPly(true).substr(0, PlainPly(true).size() - 7)),
       "cut.ply: not a 3D model Assimp can read (Validation failed: "},
      {"binary PLY cut in its vertices", Write("cut-early.ply", PlainPly(true).substr(0, PlainPly(true).size() - 200)),
       "cut-early.ply: its header claims 8 of the element \"vertex\", more than the 52 bytes after it can hold"},
      // Assimp would read these for minutes, into gigabytes.
      {"PLY claiming more vertices than it holds",
       Write("claims.ply", std::regex_replace(PlainPly(false), std::regex("vertex 8"), "vertex 88888888")),
       "claims.ply: its header claims 88888888 of the element \"vertex\", more than the 144 bytes after it can hold"},
      {"binary PLY claiming more faces than it holds",
       Write("claims-bin.ply", std::regex_replace(PlainPly(true), std::regex("face 12"), "face 4000000000")),
       "claims-bin.ply: its header claims 4000000000 of the element \"face\", more than the 252 bytes after it"},
      // ... for ever, or past its own buffers and the end of the file.
      {"PLY whose header does not end",
       Write("endless.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"),
       "endless.ply: its header does not end (it has no end_header line)"},
      {"PLY with a damaged line in its header",
       Write("run-on.ply", std::regex_replace(PlainPly(false), std::regex("vertex 8\n"), "vertex 8")),
       "run-on.ply: its header is damaged at line 3"},
      {"binary PLY whose first line is damaged",
       Write("first-line.ply", "ply\x01\x02\n" + PlainPly(true).substr(4)), "first-line.ply: its header is damaged at line 1"},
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

TEST_F(ModelFilesTest, ModelsThatBreakAssimpAreNamedAndNothingIsWritten) {
  // Damaged beyond what Assimp's check and ours reach: Assimp's JSON reader
  // recurses once for each array it is inside, so a glTF nested a million
  // deep overflows any stack (Assimp 5.2 and 5.4 alike), and it allocates
  // what a binary glTF's chunk or a glTF's buffer claims (here a sparse file
  // of 3.4 GB). Each model is read in a child process, so these end the
  // child alone, or fail its allocation at once: a line that names the
  // model (and the memory it was given), exit 1 and no OUT.
  // (AddressSanitizer ends a process that overflows its stack or whose
  // allocation fails with status 1, so there these are damaged models.)
  const std::string good = CubeObj("good", "Kd 1 0 0\n");
  const int depth = 1000000;
  const std::string nested =
      R"({"asset": {"version": "2.0"}, "extras": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
  const std::string json = R"({"asset": {"version": "2.0"}})";
  std::string glb = "glTF";
  Append<uint32_t>(glb, {2, static_cast<uint32_t>(20 + json.size()), 3400000000u});
  glb += "JSON" + json;
  Write("claims.bin", "");
  std::filesystem::resize_file(Path("claims.bin"), 3400000000u);
  const std::string gltf =
      R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "buffers": [{"byteLength": 3400000000, "uri": "claims.bin"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 3400000000}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 283333333, "type": "VEC3"}]})";
  struct Case {
    const char* name;
    std::string path;
    std::string err;  // what follows the path, as a pattern
  };
  const Case cases[] = {
      {"glTF nested a million arrays deep", Write("nested.gltf", nested),
       "^: is a damaged model \\(reading it ended (in Segmentation fault|with status 1)\\)\n$"},
      {"binary glTF whose chunk claims 3.4 GB", Write("claims.glb", glb),
       "^: (not a 3D model Assimp can read \\(No suitable reader found|is a damaged model \\(reading it ended)"
       "[^\n]*\n$"},
      {"glTF whose buffer claims 3.4 GB", Write("claims.gltf", gltf),
       "^: (reading it needs more memory than the 2048 MiB from-mesh gives a model of its size|"
       "is a damaged model \\(reading it ended with status 1\\))\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path("out.dat"));  // one case's wrong OUT is not the next one's
    Outcome o = Run({"from-mesh", good, c.path, Path("out.dat")});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind(c.path, 0), 0u) << o.err;
    EXPECT_TRUE(std::regex_search(o.err.substr(std::min(c.path.size(), o.err.size())), std::regex(c.err))) << o.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
  }
}

TEST_F(ModelFilesTest, ModelsWithoutColoursOfTheirOwnGetTheRamp) {
  // Assimp gives each a material of its own making: white without a name
  // (PLY, glTF), or a grey one named after the missing library's material.
  struct Case {
    const char* name;
    std::string path, note;  // the note, once for each time the model is given
  };
  const Case cases[] = {
      {"PLY without colours", Write("plain.ply", PlainPly(false)), ""},
      {"glTF without a material", Write("plain.gltf", PlainGltf()), ""},
      {"OBJ whose material library is missing",
       Write("lost.obj", std::string("mtllib gone.mtl\n") + kCubeObjVertices + "usemtl a\n" + kCubeObjFaces),
       "note: the model names \"gone.mtl\", which is not beside it: its materials' colours are unknown\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path("out.dat"));
    Outcome o = Run({"from-mesh", c.path, c.path, Path("out.dat")});
    EXPECT_EQ(o.code, 0) << o.err;
    const std::string note = c.note.empty() ? "" : c.path + ": " + c.note;
    EXPECT_EQ(o.err, note + note);
    auto shapes = Shapes(Path("out.dat"));
    ASSERT_EQ(shapes.size(), 2u);
    std::set<std::vector<int>> colours;
    for (const auto& p : shapes[0].Points) colours.insert({p.R, p.G, p.B});
    EXPECT_GT(colours.size(), 1u);
    // The rainbow ramp, as if asked for.
    ASSERT_EQ(Run({"from-mesh", c.path, c.path, Path("ramp.dat"), "--colours", "rainbow"}).code, 0);
    EXPECT_TRUE(Read(Path("out.dat")) == Read(Path("ramp.dat")));
  }
}

TEST_F(ModelFilesTest, AnOutputThatIsOneOfTheModelsOrNamedLikeOneIsRefused) {
  const std::string cube = CubeObj("cube", "Kd 1 0 0\n"), tetra = Write("tetra.stl", Stl());
  std::filesystem::create_directories(Path("sub"));
  std::filesystem::create_symlink(cube, Path("link.dat"));
  std::filesystem::create_symlink(Path("new.stl"), Path("dangling.dat"));
  struct Case {
    const char* name;
    std::vector<std::string> models;
    std::string out, err;
  };
  const Case cases[] = {
      {"the output forgotten", {cube}, tetra, "the output \"" + tetra + "\" ends like a 3D model (.stl)"},
      {"one of the models", {cube, tetra}, tetra, "the output \"" + tetra + "\" is one of the models"},
      {"a model by another path", {cube}, Path("sub/../cube.obj"),
       "the output \"" + Path("sub/../cube.obj") + "\" is the model \"" + cube + "\" (the same file)"},
      {"a link to a model", {cube}, Path("link.dat"),
       "the output \"" + Path("link.dat") + "\" is the model \"" + cube + "\" (the same file)"},
      {"a link to a file named like one", {tetra}, Path("dangling.dat"),
       "the output \"" + Path("dangling.dat") + "\", a link to \"" + Path("new.stl") + "\", ends like a 3D model (.stl)"},
      {"in capitals", {cube}, Path("NEW.PLY"), "the output \"" + Path("NEW.PLY") + "\" ends like a 3D model (.PLY)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"from-mesh"};
    args.insert(args.end(), c.models.begin(), c.models.end());
    args.push_back(c.out);
    const std::string cube_before = Read(cube), tetra_before = Read(tetra);
    Outcome o = Run(args);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("drelm-shapes: " + c.err + "; it is left as it was (name the shape library last", 0), 0u)
        << o.err;
    EXPECT_EQ(Read(cube), cube_before);
    EXPECT_EQ(Read(tetra), tetra_before);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("new.stl")));
  EXPECT_FALSE(std::filesystem::exists(Path("NEW.PLY")));
}

}  // namespace
