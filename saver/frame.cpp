// The frame in the order it is drawn: the veil and the figure with an identity
// projection, then the cloud 300 units away, turned by the timeline's yaw and
// pitch. Coordinates, colours and the figure's digits are computed in wrapping
// 32-bit integers and cut to their low bytes, so a shape whose coordinates
// overflow draws wrapped instead of faulting.
#include "saver/frame.h"

#include <GL/gl.h>

#include "digits/gl7seg.h"
#include "rtl/pascal_math.h"

namespace Drelmu {

namespace {

constexpr float kMaxVeilRate = 10;        // at or below this rate the veil is opaque
constexpr float kFigureX = -0.875f, kFigureY = 0.95f, kFigureScale = 0.05f;
constexpr float kDigitStep = -0.6f;
constexpr int kFigureDigits = 3;
constexpr float kSceneDistance = 300;
constexpr int32_t kArm = 6;
constexpr float kColourScale = 1.0f / 256;

struct TOffset {
  int32_t dx, dy, dz;
};
// The rim of the fan: three diamonds, every quarter drawn once.
constexpr TOffset kRim[13] = {
    {-kArm, 0, 0}, {0, -kArm, 0}, {kArm, 0, 0}, {0, kArm, 0}, {-kArm, 0, 0}, {0, 0, -kArm}, {kArm, 0, 0},
    {0, 0, kArm},  {0, -kArm, 0}, {0, 0, -kArm}, {0, kArm, 0}, {0, 0, kArm},  {-kArm, 0, 0},
};

void DrawVeil(float fade) {
  glBegin(GL_QUADS);
  glColor4f(0, 0, 0, fade);
  glVertex3i(-1, -1, 0);
  glVertex3i(1, -1, 0);
  glVertex3i(1, 1, 0);
  glVertex3i(-1, 1, 0);
  glEnd();
}

// The last three digits of the rounded rate, ones first, right to left.
void DrawFigure(float fps, float fade) {
  glColor4f(1, 0, 0, 2 * fade);
  glTranslatef(kFigureX, kFigureY, 0);
  glScalef(kFigureScale, kFigureScale, kFigureScale);
  int32_t n = Rtl::RoundHalfEven(fps);
  for (int i = 0; i < kFigureDigits; ++i) {
    glTranslatef(kDigitStep, 0, 0);
    // A byte parameter keeps the low 8 bits: a negative remainder shows as
    // the minus sign.
    gl7Seg::DrawDigit(Rtl::Low8(Rtl::TruncMod(n, 10)));
    n = Rtl::TruncDiv(n, 10);
  }
}

void DrawPoints(const TShape& source, const TShape& target, const TTimeline& t, float fade) {
  for (int i = 0; i < kPointsPerShape; ++i) {
    const TShapePoint& s = source.Points[i];
    const TShapePoint& g = target.Points[i];
    DrawGlowPoint(Interpolate(s.X, g.X, t.StepFrame, t.StepFrames), Interpolate(s.Y, g.Y, t.StepFrame, t.StepFrames),
                  Interpolate(s.Z, g.Z, t.StepFrame, t.StepFrames),
                  Rtl::Low8(Interpolate(s.R, g.R, t.StepFrame, t.StepFrames)),
                  Rtl::Low8(Interpolate(s.G, g.G, t.StepFrame, t.StepFrames)),
                  Rtl::Low8(Interpolate(s.B, g.B, t.StepFrame, t.StepFrames)), fade);
  }
}

bool ShapesInRange(const std::vector<TShape>& shapes, const TTimeline& t) {
  auto count = static_cast<int64_t>(shapes.size());
  return t.SourceShape >= 0 && t.SourceShape < count && t.TargetShape >= 0 && t.TargetShape < count;
}

}  // namespace

float FadeFor(float fps) {
  float fade = static_cast<float>(kMaxVeilRate / static_cast<long double>(fps));
  return fade > 1 ? 1 : fade;
}

void DrawOverlay(float fps, float fade, bool figure) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  DrawVeil(fade);
  if (figure) DrawFigure(fps, fade);
  glPopMatrix();
}

void DrawCloud(const std::vector<TShape>& shapes, const TTimeline& timeline, float fade) {
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -kSceneDistance);
  glRotatef(timeline.Pitch, 1, 0, 0);
  glRotatef(timeline.Yaw, 0, 1, 0);
  if (ShapesInRange(shapes, timeline))
    DrawPoints(shapes[static_cast<size_t>(timeline.SourceShape)], shapes[static_cast<size_t>(timeline.TargetShape)],
               timeline, fade);
  glLoadIdentity();
}

int32_t Interpolate(int32_t s, int32_t g, int32_t step, int32_t steps) {
  return Rtl::WrapAdd(s, Rtl::TruncDiv(Rtl::WrapMul(Rtl::WrapSub(g, s), step), steps));
}

void DrawGlowPoint(int32_t x, int32_t y, int32_t z, uint8_t r, uint8_t g, uint8_t b, float fade) {
  float red = r * kColourScale, green = g * kColourScale, blue = b * kColourScale;
  glBegin(GL_TRIANGLE_FAN);
  glColor4f(red, green, blue, fade);
  glVertex3i(x, y, z);
  glColor4f(red, green, blue, 0);
  for (const TOffset& o : kRim) glVertex3i(Rtl::WrapAdd(x, o.dx), Rtl::WrapAdd(y, o.dy), Rtl::WrapAdd(z, o.dz));
  glEnd();
}

}  // namespace Drelmu
