// Seven-segment digits: a decimal digit or a minus sign drawn as flat bars in
// the plane z = 0 of the current transform, in the current colour. The caller
// places, scales and colours each digit; this unit only emits geometry.
#pragma once
#include <cstdint>

namespace gl7Seg {

// One flag byte per segment a to g; a segment is lit when its byte is 1.
struct TSegmentPattern {
  uint8_t Segment[7];
};

// Rows 0 to 9 show the digits, row 10 the minus sign.
extern const TSegmentPattern DigitSegments[11];

// 0 to 9 draw that digit; 10 and above draw the minus sign.
void DrawDigit(uint8_t digit);

// One GL_QUADS batch holding the lit segments, in the order a to g.
void DrawSegments(TSegmentPattern pattern);

// The corners of one bar: (left, bottom), (left, top), (right, top), (right, bottom).
void SegmentQuad(float left, float bottom, float right, float top);

}  // namespace gl7Seg
