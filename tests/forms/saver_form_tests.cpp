// The saver form on the in-memory window system and the recording GL: its
// creation in both modes, the frame handler, the meter and caption, the
// input filter, the information box, the library failures, destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/mform.h"
#include "rtl/command_line.h"
#include "rtl/halt.h"
#include "saver/library_loader.h"
#include "tests/support/null_platform.h"
#include "tests/support/present_gl_fake.h"
#include "tests/support/scene_state.h"

using namespace Forms;
using Drelmu::MForm;

namespace {

struct Halted {
  int code;
};
void ThrowOnHalt(int code) { throw Halted{code}; }

class SaverFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NullPlatform::Reset();
    TestScene::Reset(0);
    delete Application;
    Application = new TApplication;
    Application->Initialize();
    Application->Title = "Drelm 2 Screensaver";
    Drelmu::ScreenSaverMode = false;
    Rtl::SetHaltHook(ThrowOnHalt);
    WriteLibrary(2 * 5760);
  }
  void TearDown() override {
    Application->DestroyForms();
    MForm = nullptr;
    Drelmu::SaverMonitors.clear();
    Rtl::SetHaltHook(nullptr);
    std::filesystem::remove(LibraryPath());
    TestScene::Restore();
  }
  static std::string LibraryPath() { return Drelmu::ShapeLibraryPath(Rtl::ParamStr(0)); }
  static void WriteLibrary(size_t bytes) {
    std::ofstream out(LibraryPath(), std::ios::binary | std::ios::trunc);
    out << std::string(bytes, '\x01');
  }
  static void Create() {
    GlRecorder::Reset();
    Application->CreateForm(MForm);
  }
  static std::vector<std::string>& Log() { return NullPlatform::Log; }
  static bool Logged(const std::string& entry) {
    return std::find(Log().begin(), Log().end(), entry) != Log().end();
  }
};

TEST_F(SaverFormTest, DemoCreationLoadsShapesSetsUpGlAndStartsTheScene) {
  TestScene::g_now = 5000;
  Create();
  EXPECT_EQ(MForm->Host.Scene().Shapes.size(), 2u);
  EXPECT_EQ(MForm->Host.Scene().LastShape, 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"create TMForm", "pixel format 37", "make current", "show TMForm"}));
  const std::vector<std::string> gl = {
      "glClearColor(0, 0, 0, 0)", "glEnable(3042)", "glBlendFunc(770, 771)", "glMatrixMode(5889)",
      "glLoadIdentity()", "gluPerspective(90, 1.43768116, 0.1, 3000)", "glMatrixMode(5888)",
      "glLoadIdentity()", "glViewport(0, 0, 496, 345)", "glClear(16384)", "glClear(16640)"};
  EXPECT_EQ(GlRecorder::CallsAsText(), gl);
  EXPECT_EQ(MForm->Fps(), 1.0f);
  EXPECT_EQ(MForm->Host.Scene().Timeline.LastStepTick, 5000u);
  EXPECT_EQ(MForm->Host.Scene().Timeline.StepFrame, 0);
  EXPECT_TRUE(Application->OnIdle);
  EXPECT_FALSE(Application->OnMessage);
  EXPECT_FALSE(NullPlatform::CursorHidden);
  const auto& window = NullPlatform::WindowOf(*MForm);
  EXPECT_EQ(window.Border, TBorderStyle::bsSizeable);
  EXPECT_EQ(window.Caption, "MForm");
}

TEST_F(SaverFormTest, FramesMeasureTheRateAndTheDemoCaptionFollows) {
  Create();
  bool done = true;
  for (int frame = 1; frame <= 30; ++frame) {
    TestScene::g_now = static_cast<uint32_t>(frame * 20);  // 50 frames a second
    GlRecorder::Reset();
    MForm->AppIdle(nullptr, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(GlRecorder::CountOf(GlRecorder::Fn::Begin), 1u + 3u + 360u);
    EXPECT_EQ(NullPlatform::WindowOf(*MForm).Caption, frame < 26 ? "MForm" : "Drelm Demo (click 4 info) - 50 Fps")
        << frame;
  }
  EXPECT_EQ(NullPlatform::PageFlips, 30u);
  EXPECT_EQ(MForm->Fps(), 50.0f);
}

// The demo's whole GL trace over a few hundred frames, a resize among them,
// at changing frame rates so that steps adapt, on distinct shapes with a
// fixed random source: any change to what the form draws, or in which order,
// changes the digest.
uint32_t g_trace_random = 1;
int32_t TraceRandom(int32_t n) {
  g_trace_random = g_trace_random * 1103515245u + 12345u;
  return n <= 0 ? 0 : static_cast<int32_t>((g_trace_random >> 8) % static_cast<uint32_t>(n));
}

// The trace's run: creation, then 400 frames at changing rates with a
// resize at frame 200; take() is called after the creation and each frame.
template <class Take>
void DriveTheTraceRun(Take take) {
  auto shapes = TestScene::MakeShapes(5);
  {
    std::ofstream out(Drelmu::ShapeLibraryPath(Rtl::ParamStr(0)), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(shapes.data()), static_cast<std::streamsize>(shapes.size() * 5760));
  }
  g_trace_random = 1;
  Rtl::SetRandomSource(TraceRandom);
  TestScene::g_now = 1000;
  GlRecorder::Reset();
  Application->CreateForm(MForm);
  take();
  bool done;
  for (int frame = 1; frame <= 400; ++frame) {
    TestScene::g_now += frame < 150 ? 20 : frame < 300 ? 7 : 45;
    if (frame == 200) {
      NullPlatform::Post(MForm->Handle(), NullPlatform::kSize, 320 | 240 << 16);
      Application->ProcessMessage();
    }
    MForm->AppIdle(nullptr, done);
    take();
  }
}

TEST_F(SaverFormTest, TheDemoDrawsTheSameGlTraceFrameByFrame) {
  uint64_t digest = 14695981039346656037ull;  // FNV-1a over every call and its arguments
  DriveTheTraceRun([&digest] {
    for (const GlRecorder::Call& call : GlRecorder::Calls()) {
      unsigned char bytes[1 + sizeof call.arg];
      bytes[0] = static_cast<unsigned char>(call.fn);
      std::memcpy(bytes + 1, call.arg, sizeof call.arg);
      for (unsigned char c : bytes) digest = (digest ^ c) * 1099511628211ull;
    }
    GlRecorder::Reset();
  });
  EXPECT_EQ(MForm->FContext.Way(), CgWindow::TPresentWay::Direct);
  EXPECT_EQ(digest, 1896930355120500849ull);
}

// The same run drawing into the form's own picture (a GL 3.0 driver whose
// swap promises nothing): the scene's calls are the direct run's, frame by
// frame; what is added is the picture's making at the start, its new size
// before the scene's resize, and the copy before each swap and the rebind
// after it, as the frame's last calls.
TEST_F(SaverFormTest, OnTheOwnedPathOnlyPresentingAddsCalls) {
  auto record = [](std::vector<std::vector<std::string>>& scene, std::vector<std::vector<std::string>>& added) {
    return [&scene, &added] {
      scene.emplace_back();
      added.emplace_back();
      bool sceneAfterAdded = false;
      for (const GlRecorder::Call& call : GlRecorder::Calls()) {
        bool ours = call.fn == GlRecorder::Fn::Count;
        (ours ? added : scene).back().push_back(GlRecorder::ToString(call));
        if (!ours && !added.back().empty()) sceneAfterAdded = true;
      }
      if (sceneAfterAdded) added.back().insert(added.back().begin(), "(before the scene's calls)");
      GlRecorder::Reset();
    };
  };
  std::vector<std::vector<std::string>> directScene, directAdded, ownedScene, ownedAdded;
  DriveTheTraceRun(record(directScene, directAdded));
  TearDown();
  SetUp();
  PresentGlFake::Version = "3.0";
  DriveTheTraceRun(record(ownedScene, ownedAdded));
  ASSERT_EQ(MForm->FContext.Way(), CgWindow::TPresentWay::Owned);
  EXPECT_EQ(ownedScene, directScene);
  const std::vector<std::string> present = {"glBindFramebuffer(36008, 2)", "glBindFramebuffer(36009, 0)",
                                            "glBlitFramebuffer(0, 0, 496, 345, 0, 0, 496, 345, 16384, 9728)",
                                            "glBindFramebuffer(36160, 2)"};
  const std::vector<std::string> presentResized = {"glBindFramebuffer(36008, 2)", "glBindFramebuffer(36009, 0)",
                                                   "glBlitFramebuffer(0, 0, 320, 240, 0, 0, 320, 240, 16384, 9728)",
                                                   "glBindFramebuffer(36160, 2)"};
  ASSERT_EQ(ownedAdded.size(), 401u);
  EXPECT_EQ(ownedAdded[0].front(), "(before the scene's calls)");
  EXPECT_EQ(ownedAdded[0].back(), "glClear(16384)");  // made black, before the scene starts
  for (size_t frame = 1; frame <= 400; ++frame) {
    std::vector<std::string> expected = frame < 200 ? present : presentResized;
    if (frame == 200)
      expected.insert(expected.begin(), {"(before the scene's calls)", "glBindTexture(3553, 1)",
                                         "glTexImage2D(3553, 0, 32856, 320, 240, 0, 6408, 5121)",
                                         "glBindTexture(3553, 0)", "glBindFramebuffer(36160, 2)", "glClear(16384)"});
    ASSERT_EQ(ownedAdded[frame], expected) << frame;
    EXPECT_TRUE(directAdded[frame].empty()) << frame;
  }
}

TEST_F(SaverFormTest, ResizeSetsTheProjectionAnew) {
  Create();
  GlRecorder::Reset();
  NullPlatform::Post(MForm->Handle(), NullPlatform::kSize, 800 | 0 << 16);  // dragged down to its caption
  Application->ProcessMessage();
  auto calls = GlRecorder::CallsAsText();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[2], "gluPerspective(90, inf, 0.1, 3000)");
  EXPECT_EQ(calls[5], "glViewport(0, 0, 800, 0)");
}

TEST_F(SaverFormTest, SaverCreationHidesTheCursorAndEndsOnInput) {
  Drelmu::ScreenSaverMode = true;
  Application->Title = "Drelm Screensaver";
  NullPlatform::CursorPos = {300, 200};
  Create();
  const auto& window = NullPlatform::WindowOf(*MForm);
  EXPECT_EQ(window.Border, TBorderStyle::bsNone);
  EXPECT_EQ(window.State, TWindowState::wsMaximized);
  EXPECT_EQ(window.Style, TFormStyle::fsStayOnTop);
  EXPECT_TRUE(NullPlatform::CursorHidden);
  EXPECT_EQ(MForm->FCursorStart.X, 300);
  ASSERT_TRUE(Application->OnMessage);

  // Small moves and button releases leave it running; the caption never changes.
  NullPlatform::QuitWhenIdle = false;
  const TWindow w = MForm->Handle();
  NullPlatform::Post(w, WM_MOUSEMOVE, MakePointParam(305, 195));
  NullPlatform::Post(w, WM_LBUTTONUP);
  NullPlatform::Post(w, WM_MOUSEWHEEL);
  while (Application->ProcessMessage()) {
  }
  EXPECT_FALSE(Application->Terminated());
  bool done;
  for (int frame = 1; frame <= 40; ++frame) {
    TestScene::g_now = static_cast<uint32_t>(frame * 20);
    MForm->AppIdle(nullptr, done);
  }
  EXPECT_EQ(window.Caption, "MForm");
  NullPlatform::Post(w, WM_MOUSEMOVE, MakePointParam(306, 200));
  while (Application->ProcessMessage()) {
  }
  EXPECT_TRUE(Application->Terminated());

  Application->DestroyForms();
  EXPECT_FALSE(NullPlatform::CursorHidden);
  EXPECT_FALSE(Application->OnIdle);
}

// Two monitors side by side: a saver window on each, each its own scene and
// context, one pace for both frames, and input on either window ends both.
TEST_F(SaverFormTest, EveryMonitorHasItsSaverAndInputOnAnyEndsThemAll) {
  const TRect left{0, 0, 1024, 768}, right{1024, 0, 2048, 768};
  Drelmu::ScreenSaverMode = true;
  Drelmu::SaverMonitors = {left, right};
  NullPlatform::CursorPos = {300, 200};
  Create();
  Drelmu::TMForm* other = nullptr;
  Application->CreateForm(other);
  EXPECT_EQ(NullPlatform::WindowOf(*MForm).Bounds, left);
  EXPECT_EQ(NullPlatform::WindowOf(*other).Bounds, right);
  EXPECT_EQ(NullPlatform::WindowOf(*other).Border, TBorderStyle::bsNone);
  EXPECT_TRUE(other->Host.Started());

  bool done;
  Log().clear();
  for (int frame = 1; frame <= 3; ++frame) {
    TestScene::g_now = static_cast<uint32_t>(frame * 20);
    MForm->AppIdle(nullptr, done);
  }
  EXPECT_EQ(NullPlatform::PageFlips, 6u);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "make current"), 6);

  // Moves over the other window come in its client coordinates; the screen's
  // are what count. A small one leaves both running, a key on it ends both.
  NullPlatform::QuitWhenIdle = false;
  auto post = [&](uint32_t message, TPoint screen) {
    TMsg msg;
    msg.hwnd = other->Handle();
    msg.message = message;
    msg.lParam = MakePointParam(screen.X - right.Left, screen.Y - right.Top);
    msg.pt = screen;
    NullPlatform::Queue.push_back(msg);
  };
  post(WM_MOUSEMOVE, {303, 202});
  while (Application->ProcessMessage()) {
  }
  EXPECT_FALSE(Application->Terminated());
  post(WM_KEYDOWN, {303, 202});
  while (Application->ProcessMessage()) {
  }
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(SaverFormTest, AMoveOverAnotherMonitorsSaverEndsThemAll) {
  const TRect left{0, 0, 1024, 768}, right{1024, 0, 2048, 768};
  Drelmu::ScreenSaverMode = true;
  Drelmu::SaverMonitors = {left, right};
  NullPlatform::CursorPos = {10, 200};
  Create();
  Drelmu::TMForm* other = nullptr;
  Application->CreateForm(other);
  NullPlatform::QuitWhenIdle = false;
  TMsg msg;
  msg.hwnd = other->Handle();
  msg.message = WM_MOUSEMOVE;
  // Two pixels right of the start in the other window's client area: a
  // whole monitor away on the screen.
  msg.lParam = MakePointParam(12, 200);
  msg.pt = {1036, 200};
  NullPlatform::Queue.push_back(msg);
  while (Application->ProcessMessage()) {
  }
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(SaverFormTest, ClickShowsTheInformationBoxInTheDemoOnly) {
  NullPlatform::OnBox = [](NullPlatform::Box& box) { box.Closed = true; };
  Create();
  NullPlatform::Post(MForm->Handle(), NullPlatform::kClick);
  Application->ProcessMessage();
  ASSERT_EQ(NullPlatform::Boxes.size(), 1u);
  EXPECT_EQ(NullPlatform::Boxes[0].Title, "Drelm 2 Screensaver");
  EXPECT_EQ(NullPlatform::Boxes[0].Text, Drelmu::InfoText());
  EXPECT_EQ(NullPlatform::Boxes[0].Text.substr(0, 13), "DRELM DEMO - ");
  EXPECT_EQ(std::count(NullPlatform::Boxes[0].Text.begin(), NullPlatform::Boxes[0].Text.end(), '\n'), 9);

  Drelmu::ScreenSaverMode = true;
  NullPlatform::Post(MForm->Handle(), NullPlatform::kClick);
  Application->ProcessMessage();
  EXPECT_EQ(NullPlatform::Boxes.size(), 1u);
}

TEST_F(SaverFormTest, MissingLibraryIsReportedAndEndsWithCodeOneBeforeAnyContext) {
  std::filesystem::remove(LibraryPath());
  NullPlatform::OnBox = [](NullPlatform::Box& box) { box.Closed = true; };
  try {
    Create();
    FAIL();
  } catch (const Halted& h) {
    EXPECT_EQ(h.code, 1);
  }
  ASSERT_EQ(NullPlatform::Boxes.size(), 1u);
  EXPECT_EQ(NullPlatform::Boxes[0].Text, "Can not load the file \"" + LibraryPath() + "\"");
  EXPECT_EQ(NullPlatform::Boxes[0].Icon, TBoxIcon::biNone);
  EXPECT_FALSE(Logged("make current"));
  EXPECT_FALSE(Logged("show TMForm"));
  // The orderly exit destroys the half-made form: no context to free.
  Log().clear();
  Application->DestroyForms();
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(SaverFormTest, ShortLibraryShowsTheErrorBoxAndTheSceneNeverStarts) {
  WriteLibrary(5761);
  NullPlatform::OnBox = [](NullPlatform::Box& box) { box.Closed = true; };
  Create();
  ASSERT_EQ(NullPlatform::Boxes.size(), 1u);
  EXPECT_EQ(NullPlatform::Boxes[0].Text, "Read beyond end of file.");
  EXPECT_EQ(NullPlatform::Boxes[0].Icon, TBoxIcon::biError);
  EXPECT_FALSE(Logged("make current"));
  EXPECT_TRUE(Logged("show TMForm"));  // the window opens all the same, empty
  EXPECT_FALSE(Application->OnIdle);
  EXPECT_TRUE(GlRecorder::Calls().empty());
}

TEST_F(SaverFormTest, ALibraryPastTheLimitShowsOutOfMemoryAndTheSceneNeverStarts) {
  std::filesystem::resize_file(LibraryPath(), static_cast<uintmax_t>(Drelmu::kMaxLibraryBytes) + 1);
  NullPlatform::OnBox = [](NullPlatform::Box& box) { box.Closed = true; };
  Create();
  ASSERT_EQ(NullPlatform::Boxes.size(), 1u);
  EXPECT_EQ(NullPlatform::Boxes[0].Text, "Out of memory.");
  EXPECT_EQ(NullPlatform::Boxes[0].Icon, TBoxIcon::biError);
  EXPECT_FALSE(Logged("make current"));
  EXPECT_FALSE(Application->OnIdle);
}

TEST_F(SaverFormTest, DestroyRunsTheHandlerWhileTheContextLives) {
  Drelmu::ScreenSaverMode = true;
  Create();
  NullPlatform::Log.clear();
  Application->DestroyForms();
  EXPECT_EQ(Log(), (std::vector<std::string>{"hide TMForm", "cursor shown", "free context", "release dc",
                                             "destroy TMForm"}));
}

}  // namespace
