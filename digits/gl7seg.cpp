// The digits' geometry: a cell 0.5 by 0.9 whose bars touch only at their
// corners, so no pixel is drawn twice where two bars meet and the translucent
// red keeps one shade; any value past 9 draws as the minus sign, so no byte
// can index past the table.
#include "digits/gl7seg.h"

#include <GL/gl.h>

namespace gl7Seg {

namespace {

struct TBar {
  float Left, Bottom, Right, Top;
};

// A cell 0.5 wide and 0.9 high centred on the origin; bars 0.1 thick that
// touch only at their corners.
constexpr TBar kBars[7] = {
    {-0.15f, 0.35f, 0.15f, 0.45f},    // a: top
    {0.15f, 0.05f, 0.25f, 0.35f},     // b: upper right
    {0.15f, -0.35f, 0.25f, -0.05f},   // c: lower right
    {-0.15f, -0.45f, 0.15f, -0.35f},  // d: bottom
    {-0.25f, -0.35f, -0.15f, -0.05f}, // e: lower left
    {-0.25f, 0.05f, -0.15f, 0.35f},   // f: upper left
    {-0.15f, -0.05f, 0.15f, 0.05f},   // g: middle
};

constexpr uint8_t kMinusSign = 10;

}  // namespace

const TSegmentPattern DigitSegments[11] = {
    {{1, 1, 1, 1, 1, 1, 0}},  // 0
    {{0, 1, 1, 0, 0, 0, 0}},  // 1
    {{1, 1, 0, 1, 1, 0, 1}},  // 2
    {{1, 1, 1, 1, 0, 0, 1}},  // 3
    {{0, 1, 1, 0, 0, 1, 1}},  // 4
    {{1, 0, 1, 1, 0, 1, 1}},  // 5
    {{1, 0, 1, 1, 1, 1, 1}},  // 6
    {{1, 1, 1, 0, 0, 0, 0}},  // 7
    {{1, 1, 1, 1, 1, 1, 1}},  // 8
    {{1, 1, 1, 1, 0, 1, 1}},  // 9
    {{0, 0, 0, 0, 0, 0, 1}},  // minus sign
};

void DrawDigit(uint8_t digit) {
  if (digit > kMinusSign) digit = kMinusSign;
  DrawSegments(DigitSegments[digit]);
}

void DrawSegments(TSegmentPattern pattern) {
  glBegin(GL_QUADS);
  for (int i = 0; i < 7; ++i)
    if (pattern.Segment[i] == 1) SegmentQuad(kBars[i].Left, kBars[i].Bottom, kBars[i].Right, kBars[i].Top);
  glEnd();
}

void SegmentQuad(float left, float bottom, float right, float top) {
  glVertex3f(left, bottom, 0);
  glVertex3f(left, top, 0);
  glVertex3f(right, top, 0);
  glVertex3f(right, bottom, 0);
}

}  // namespace gl7Seg
