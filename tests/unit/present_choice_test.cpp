// How frames reach the screen: the choice of the way of presenting from what
// the platform reports (a table of promise x framebuffer objects x
// DRELM_PRESENT), and the seam acting on it over a fake platform and the
// recording GL: what presenting adds on each way, a buffer age that moves a
// drawable to its own picture, a resize's black picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glwindow/gl_context.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/present_gl_fake.h"

namespace CgWindow {
namespace {

using P = TSwapPromise;
using F = TFramebuffers;
using O = TPresentForce;
using W = TPresentWay;

TEST(PresentChoice, TheWayFollowsThePromiseTheFramebuffersAndTheForce) {
  struct Case {
    P promise;
    F framebuffers;
    O force;
    W start;          // at the start
    bool watchesAge;  // asks each new back buffer's age
  } cases[] = {
      // No promise: our own picture wherever framebuffer objects exist.
      {P::Undefined, F::Core, O::Auto, W::Owned, false},
      {P::Undefined, F::Arb, O::Auto, W::Owned, false},
      {P::Undefined, F::Ext, O::Auto, W::Owned, false},
      {P::Undefined, F::Gl11Only, O::Auto, W::Direct, false},
      // A promise keeps the back buffer.
      {P::Preserved, F::Core, O::Auto, W::Direct, false},
      {P::CopyFormat, F::Ext, O::Auto, W::Direct, false},
      {P::CopyFormat, F::Gl11Only, O::Auto, W::Direct, false},
      // A buffer age is asked frame by frame, where owning is possible.
      {P::BufferAge, F::Core, O::Auto, W::Direct, true},
      {P::BufferAge, F::Gl11Only, O::Auto, W::Direct, false},
      // Forced: either way, but owning needs framebuffer objects.
      {P::Undefined, F::Core, O::Direct, W::Direct, false},
      {P::BufferAge, F::Core, O::Direct, W::Direct, false},
      {P::Preserved, F::Core, O::Owned, W::Owned, false},
      {P::BufferAge, F::Arb, O::Owned, W::Owned, false},
      {P::Undefined, F::Gl11Only, O::Owned, W::Direct, false},
  };
  for (const Case& c : cases) {
    TPresentFacts facts{c.promise, c.framebuffers, c.force};
    SCOPED_TRACE(testing::Message() << int(c.promise) << " " << int(c.framebuffers) << " " << int(c.force));
    EXPECT_EQ(ChoosePresentWay(facts), c.start);
    EXPECT_EQ(WatchesBufferAge(facts), c.watchesAge);
  }
}

TEST(PresentChoice, OnlyABufferOfAgeOneKeepsTheDirectWay) {
  TPresentFacts age{P::BufferAge, F::Core, O::Auto};
  for (int bufferAge : {0, 2, 3}) EXPECT_EQ(WayAfterSwap(age, bufferAge), W::Owned) << bufferAge;
  EXPECT_EQ(WayAfterSwap(age, 1), W::Direct);
  // Elsewhere the age says nothing.
  EXPECT_EQ(WayAfterSwap({P::CopyFormat, F::Core, O::Auto}, 0), W::Direct);
  EXPECT_EQ(WayAfterSwap({P::BufferAge, F::Gl11Only, O::Auto}, 0), W::Direct);
  EXPECT_EQ(WayAfterSwap({P::BufferAge, F::Core, O::Direct}, 0), W::Direct);
}

TEST(PresentChoice, TheEnvironmentAndTheDriversStrings) {
  EXPECT_EQ(PresentForceFrom(nullptr), O::Auto);
  EXPECT_EQ(PresentForceFrom("direct"), O::Direct);
  EXPECT_EQ(PresentForceFrom("owned"), O::Owned);
  EXPECT_EQ(PresentForceFrom("Owned"), O::Auto);
  EXPECT_EQ(PresentForceFrom(""), O::Auto);
  struct {
    const char* version;
    const char* extensions;
    F expected;
  } strings[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "", F::Core},
      {"3.0 Mesa 10.0", nullptr, F::Core},
      {"2.1 Mesa 7.0", "GL_EXT_texture GL_ARB_framebuffer_object", F::Arb},
      {"2.1", "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", F::Ext},
      {"1.1.0", "GL_EXT_framebuffer_objects GL_XEXT_framebuffer_object", F::Gl11Only},
      {nullptr, nullptr, F::Gl11Only},
  };
  for (const auto& s : strings) EXPECT_EQ(FramebuffersOf(s.version, s.extensions), s.expected) << s.version;
}

// A platform that reports what each test says and logs its swaps.
class TFakeFiller final : public TContextFiller {
 public:
  TFakeFiller(P promise, std::vector<int> ages) : promise_(promise), ages_(std::move(ages)) {}
  bool MakeCurrent() override { return true; }
  bool Swap() override {
    GlRecorder::RecordOther("swap");
    return true;
  }
  void Release() override { GlRecorder::RecordOther("release"); }
  void* ProcAddress(const char* name) override { return PresentGlFake::Lookup(name); }
  P Promise() override { return promise_; }
  int BufferAge() override { return ages_.empty() ? 0 : ages_[age_++ % ages_.size()]; }

 private:
  P promise_;
  std::vector<int> ages_;
  size_t age_ = 0;
};

class PresentSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    PresentGlFake::Reset();
    GlRecorder::Reset();
  }
  void TearDown() override { PresentGlFake::Reset(); }
  std::vector<std::string> Present() {
    GlRecorder::Reset();
    context.Present();
    return GlRecorder::CallsAsText();
  }
  TGlContext context;
};

const std::vector<std::string> kBlit = {"glBindFramebuffer(36008, 2)", "glBindFramebuffer(36009, 0)",
                                        "glBlitFramebuffer(0, 0, 64, 48, 0, 0, 64, 48, 16384, 9728)", "swap",
                                        "glBindFramebuffer(36160, 2)"};

TEST_F(PresentSeam, OwningMakesABlackPictureAndPresentingCopiesItBeforeTheSwap) {
  PresentGlFake::Version = "3.0";
  context.Open(std::make_unique<TFakeFiller>(P::Undefined, std::vector<int>{}), 64, 48);
  EXPECT_EQ(context.Way(), W::Owned);
  EXPECT_EQ(GlRecorder::CallsAsText(), (std::vector<std::string>{
                                           "glGenTextures(1)", "glBindTexture(3553, 1)",
                                           "glTexParameteri(3553, 10241, 9728)", "glTexParameteri(3553, 10240, 9728)",
                                           "glTexImage2D(3553, 0, 32856, 64, 48, 0, 6408, 5121)",
                                           "glBindTexture(3553, 0)", "glGenFramebuffers(1)",
                                           "glBindFramebuffer(36160, 2)",
                                           "glFramebufferTexture2D(36160, 36064, 3553, 1, 0)", "glClear(16384)"}));
  EXPECT_EQ(Present(), kBlit);
  // A resize: new storage, black, and the picture stays bound.
  GlRecorder::Reset();
  context.Resize(32, 24);
  EXPECT_EQ(GlRecorder::CallsAsText(),
            (std::vector<std::string>{"glBindTexture(3553, 1)", "glTexImage2D(3553, 0, 32856, 32, 24, 0, 6408, 5121)",
                                      "glBindTexture(3553, 0)", "glBindFramebuffer(36160, 2)", "glClear(16384)"}));
  GlRecorder::Reset();
  context.Release();
  EXPECT_EQ(GlRecorder::CallsAsText(),
            (std::vector<std::string>{"glDeleteFramebuffers(1, 2)", "glDeleteTextures(1, 1)", "release"}));
}

TEST_F(PresentSeam, WithoutABlitOneTexturedQuadCopiesThePictureAndRestoresTheState) {
  PresentGlFake::Version = "2.1";
  PresentGlFake::Extensions = "GL_EXT_framebuffer_object";
  context.Open(std::make_unique<TFakeFiller>(P::Undefined, std::vector<int>{}), 64, 48);
  ASSERT_EQ(context.Facts().Framebuffers, F::Ext);
  EXPECT_EQ(Present(), (std::vector<std::string>{
                           "glBindFramebuffer(36160, 0)", "glPushAttrib(274433)", "glDisable(3042)", "glEnable(3553)",
                           "glBindTexture(3553, 1)", "glTexEnvi(8960, 8704, 7681)", "glMatrixMode(5889)",
                           "glPushMatrix()", "glLoadIdentity()", "glMatrixMode(5888)", "glPushMatrix()",
                           "glLoadIdentity()", "glBegin(7)", "glTexCoord2f(0, 0)", "glVertex2f(-1, -1)",
                           "glTexCoord2f(1, 0)", "glVertex2f(1, -1)", "glTexCoord2f(1, 1)", "glVertex2f(1, 1)",
                           "glTexCoord2f(0, 1)", "glVertex2f(-1, 1)", "glEnd()", "glPopMatrix()",
                           "glMatrixMode(5889)", "glPopMatrix()", "glPopAttrib()", "swap",
                           "glBindFramebuffer(36160, 2)"}));
}

TEST_F(PresentSeam, DirectPresentingIsTheSwapAlone) {
  for (P promise : {P::Preserved, P::CopyFormat}) {
    PresentGlFake::Version = "4.5";
    TGlContext direct;
    direct.Open(std::make_unique<TFakeFiller>(promise, std::vector<int>{}), 64, 48);
    EXPECT_EQ(direct.Way(), W::Direct);
    GlRecorder::Reset();
    direct.Present();
    direct.Resize(10, 10);
    EXPECT_EQ(GlRecorder::CallsAsText(), std::vector<std::string>{"swap"});
  }
}

TEST_F(PresentSeam, ABufferOfAnotherAgeMovesTheDrawableToItsOwnPicture) {
  PresentGlFake::Version = "3.0";
  context.Open(std::make_unique<TFakeFiller>(P::BufferAge, std::vector<int>{1, 1, 2, 1}), 64, 48);
  EXPECT_EQ(context.Way(), W::Direct);
  EXPECT_EQ(Present(), std::vector<std::string>{"swap"});
  EXPECT_EQ(Present(), std::vector<std::string>{"swap"});
  // The third swap's buffer is two frames old: from now on the picture is ours, black to begin.
  std::vector<std::string> moved = Present();
  EXPECT_EQ(moved.front(), "swap");
  EXPECT_EQ(moved.back(), "glClear(16384)");
  EXPECT_EQ(context.Way(), W::Owned);
  EXPECT_EQ(Present(), kBlit);
}

TEST_F(PresentSeam, ADriverLackingAFramebufferEntryPointDrawsInTheBackBuffer) {
  PresentGlFake::Missing = "glFramebufferTexture2D";
  PresentGlFake::Version = "3.1";
  context.Open(std::make_unique<TFakeFiller>(P::Undefined, std::vector<int>{}), 64, 48);
  EXPECT_EQ(context.Facts().Framebuffers, F::Gl11Only);
  EXPECT_EQ(context.Way(), W::Direct);
  EXPECT_EQ(Present(), std::vector<std::string>{"swap"});
}

// The lock's prompt: drawn over the frame after the copy and before the
// swap, and a context that keeps its back buffer is moved to a picture of
// its own, so that the prompt never stays under the next frame; without
// framebuffer objects it stays direct.
class TRecordingOverlay final : public TOverlay {
 public:
  void DrawOver(int width, int height) override {
    GlRecorder::RecordOther("overlay " + std::to_string(width) + "x" + std::to_string(height));
  }
};

TEST_F(PresentSeam, AnOverlayComesAfterTheCopyBeforeTheSwapOnAPictureOfItsOwn) {
  PresentGlFake::Version = "3.0";
  context.Open(std::make_unique<TFakeFiller>(P::Preserved, std::vector<int>{}), 64, 48);
  EXPECT_EQ(context.Way(), W::Direct);
  context.OwnPicture();
  EXPECT_EQ(context.Way(), W::Owned);
  TRecordingOverlay overlay;
  GlRecorder::Reset();
  context.Present(&overlay);
  std::vector<std::string> calls = GlRecorder::CallsAsText();
  std::vector<std::string> expected = kBlit;
  expected.insert(expected.begin() + 3, "overlay 64x48");
  EXPECT_EQ(calls, expected);

  TGlContext bare;
  PresentGlFake::Version = "1.1";
  bare.Open(std::make_unique<TFakeFiller>(P::Preserved, std::vector<int>{}), 64, 48);
  bare.OwnPicture();
  EXPECT_EQ(bare.Way(), W::Direct);
  GlRecorder::Reset();
  bare.Present(&overlay);
  EXPECT_EQ(GlRecorder::CallsAsText(), (std::vector<std::string>{"overlay 64x48", "swap"}));
}

}  // namespace
}  // namespace CgWindow
