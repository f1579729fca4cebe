// The digits' exact geometry through the GL recorder: the lit bars in order a
// to g, every quad clockwise and inside its cell, any value past 9 the minus
// sign, and a segment lit only by the value 1, so a shifted table, a
// flipped winding or a byte read past the patterns shows.
#include "digits/gl7seg.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/gl_recorder.h"

using GlRecorder::Fn;

namespace {

// The vertices of one digit's batch, as (x, y) pairs; checks the batch shape.
std::vector<std::pair<float, float>> Batch() {
  const auto& calls = GlRecorder::Calls();
  EXPECT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().fn, Fn::Begin);
  EXPECT_EQ(calls.front().arg[0], GL_QUADS);
  EXPECT_EQ(calls.back().fn, Fn::End);
  std::vector<std::pair<float, float>> v;
  for (size_t i = 1; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].fn, Fn::Vertex3f);
    EXPECT_EQ(calls[i].arg[2], 0.0);
    v.emplace_back(static_cast<float>(calls[i].arg[0]), static_cast<float>(calls[i].arg[1]));
  }
  return v;
}

std::vector<std::pair<float, float>> Drawn(uint8_t digit) {
  GlRecorder::Reset();
  gl7Seg::DrawDigit(digit);
  return Batch();
}

using Quad = std::vector<std::pair<float, float>>;
const Quad kTop = {{-0.15f, 0.35f}, {-0.15f, 0.45f}, {0.15f, 0.45f}, {0.15f, 0.35f}};
const Quad kUpperRight = {{0.15f, 0.05f}, {0.15f, 0.35f}, {0.25f, 0.35f}, {0.25f, 0.05f}};
const Quad kLowerRight = {{0.15f, -0.35f}, {0.15f, -0.05f}, {0.25f, -0.05f}, {0.25f, -0.35f}};
const Quad kMiddle = {{-0.15f, -0.05f}, {-0.15f, 0.05f}, {0.15f, 0.05f}, {0.15f, -0.05f}};

Quad Join(std::initializer_list<Quad> quads) {
  Quad out;
  for (const auto& q : quads) out.insert(out.end(), q.begin(), q.end());
  return out;
}

TEST(DrawDigit, EmitsTheLitBarsInOrderAToG) {
  EXPECT_EQ(Drawn(1), Join({kUpperRight, kLowerRight}));
  EXPECT_EQ(Drawn(7), Join({kTop, kUpperRight, kLowerRight}));
  EXPECT_EQ(Drawn(10), kMiddle);
  EXPECT_EQ(Drawn(11), kMiddle);
  EXPECT_EQ(Drawn(255), kMiddle);
  auto eight = Drawn(8);
  ASSERT_EQ(eight.size(), 28u);
  EXPECT_EQ(Quad(eight.begin(), eight.begin() + 4), kTop);
  EXPECT_EQ(Quad(eight.end() - 4, eight.end()), kMiddle);
}

TEST(DrawDigit, EveryDigitStaysInItsCellAndRunsClockwise) {
  const size_t lit[] = {6, 2, 5, 5, 4, 5, 6, 3, 7, 6};
  for (uint8_t d = 0; d <= 9; ++d) {
    auto v = Drawn(d);
    ASSERT_EQ(v.size(), 4 * lit[d]) << int(d);
    for (size_t q = 0; q < v.size(); q += 4) {
      double area = 0;  // shoelace: negative for clockwise with y up
      for (size_t k = 0; k < 4; ++k) {
        auto [x0, y0] = v[q + k];
        auto [x1, y1] = v[q + (k + 1) % 4];
        EXPECT_LE(std::abs(x0), 0.25f);
        EXPECT_LE(std::abs(y0), 0.45f);
        area += double(x0) * y1 - double(x1) * y0;
      }
      EXPECT_LT(area, 0) << int(d);
    }
  }
}

TEST(DrawSegments, OnlyTheValueOneLightsABar) {
  for (uint8_t value : {2, 255, 0}) {
    GlRecorder::Reset();
    gl7Seg::DrawSegments(gl7Seg::TSegmentPattern{{value, value, value, value, value, value, value}});
    EXPECT_TRUE(Batch().empty()) << int(value);
    EXPECT_EQ(GlRecorder::Calls().size(), 2u);
  }
}

}  // namespace
