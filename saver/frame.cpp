// The frame in the order it is drawn: the veil and the figure with an identity
// projection, then the cloud 300 units away, turned by the timeline's yaw and
// pitch. Coordinates, colours and the figure's digits are computed in wrapping
// 32-bit integers and cut to bytes as the run always did, so out-of-range
// shapes draw as they always drew instead of faulting.
#include "saver/frame.h"

#include <GL/gl.h>

#include "digits/gl7seg.h"
#include "rtl/pascal_math.h"
#include "saver/scene.h"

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

}  // namespace

void TScene::DrawVeil() const {
  glBegin(GL_QUADS);
  glColor4f(0, 0, 0, Fade);
  glVertex3i(-1, -1, 0);
  glVertex3i(1, -1, 0);
  glVertex3i(1, 1, 0);
  glVertex3i(-1, 1, 0);
  glEnd();
}

// The last three digits of the rounded rate, ones first, right to left.
void TScene::DrawFigure(float fps) const {
  glColor4f(1, 0, 0, 2 * Fade);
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

void TScene::DrawPoints() const {
  const TShape& source = Shapes[static_cast<size_t>(SourceShape)];
  const TShape& target = Shapes[static_cast<size_t>(TargetShape)];
  for (int i = 0; i < kPointsPerShape; ++i) {
    const TShapePoint& s = source.Points[i];
    const TShapePoint& g = target.Points[i];
    DrawGlowPoint(Interpolate(s.X, g.X, StepFrame, StepFrames), Interpolate(s.Y, g.Y, StepFrame, StepFrames),
                  Interpolate(s.Z, g.Z, StepFrame, StepFrames),
                  Rtl::Low8(Interpolate(s.R, g.R, StepFrame, StepFrames)),
                  Rtl::Low8(Interpolate(s.G, g.G, StepFrame, StepFrames)),
                  Rtl::Low8(Interpolate(s.B, g.B, StepFrame, StepFrames)));
  }
}

bool TScene::ShapesInRange() const {
  auto count = static_cast<int64_t>(Shapes.size());
  return SourceShape >= 0 && SourceShape < count && TargetShape >= 0 && TargetShape < count;
}

int32_t Interpolate(int32_t s, int32_t g, int32_t step, int32_t steps) {
  return Rtl::WrapAdd(s, Rtl::TruncDiv(Rtl::WrapMul(Rtl::WrapSub(g, s), step), steps));
}

void TScene::DrawGlowPoint(int32_t x, int32_t y, int32_t z, uint8_t r, uint8_t g, uint8_t b) const {
  float red = r * kColourScale, green = g * kColourScale, blue = b * kColourScale;
  glBegin(GL_TRIANGLE_FAN);
  glColor4f(red, green, blue, Fade);
  glVertex3i(x, y, z);
  glColor4f(red, green, blue, 0);
  for (const TOffset& o : kRim) glVertex3i(Rtl::WrapAdd(x, o.dx), Rtl::WrapAdd(y, o.dy), Rtl::WrapAdd(z, o.dz));
  glEnd();
}

void TScene::DrawFrame(float fps) {
  Fade = static_cast<float>(kMaxVeilRate / static_cast<long double>(fps));
  if (Fade > 1) Fade = 1;
  AdvanceTimeline();

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  DrawVeil();
  DrawFigure(fps);
  glPopMatrix();

  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -kSceneDistance);
  glRotatef(Pitch, 1, 0, 0);
  glRotatef(Yaw, 0, 1, 0);
  if (ShapesInRange()) DrawPoints();
  glLoadIdentity();
}

}  // namespace Drelmu
