// The shared framework on the in-memory window system: the loop, the hook,
// the idle handler, the error box, forms and the modal box.
#include <gtest/gtest.h>

#include "forms/dialogs.h"
#include "forms/forms.h"
#include "rtl/command_line.h"
#include "rtl/inout_error.h"
#include "tests/support/null_platform.h"

using namespace Forms;

namespace {

// Client area 100 by 100 at the designed place. OnCreate, OnResize and OnDestroy are bound by
// name, and there is no click handler.
const TFormDefinition kPlain = {
    .ClassName = "TPlainForm", .Caption = "Plain", .Left = 0, .Top = 0, .Width = 100, .Height = 100,
    .SizeIsClientArea = true, .Position = TPosition::poDesigned, .BorderStyle = TBorderStyle::bsSizeable,
    .Color = clBlack, .Font = {"MS Sans Serif", -11}, .Icon = nullptr, .Visible = true, .OnCreate = "FormCreate",
    .OnResize = "FormResize", .OnDestroy = "FormDestroy", .OnClick = nullptr, .Images = {}, .Memos = {}};

// Every published method name resolves to a handler that logs "handler <name>", so the log shows
// which events were bound and in what order they fire.
class TPlainForm : public TForm {
 public:
  explicit TPlainForm(TObject* owner) : TForm(owner, kPlain) {}

 protected:
  TNotifyEvent FindPublishedMethod(std::string_view name) override {
    // The name is copied into a string so that the returned handler does not depend on the storage
    // behind the view once this call returns.
    std::string event(name);
    return [event](TObject*) { NullPlatform::Log.push_back("handler " + event); };
  }
};

class FrameworkTest : public ::testing::Test {
 protected:
  // Each test starts on an empty in-memory platform with a new Application that has no forms and
  // no hooks; the title "Title" is what the error box is expected to carry.
  void SetUp() override {
    NullPlatform::Reset();
    delete Application;
    Application = new TApplication;
    Application->Initialize();
    Application->Title = "Title";
  }
  // Forms a test created are destroyed here, before the next SetUp deletes Application.
  void TearDown() override { Application->DestroyForms(); }
  static std::vector<std::string>& Log() { return NullPlatform::Log; }
};

TEST_F(FrameworkTest, HookSeesEachMessageBeforeDispatchAndIdleRunsWhenTheQueueIsEmpty) {
  TPlainForm* form = nullptr;
  Application->CreateForm(form);
  Log().clear();
  // lParam packs the width in the low 16 bits and the height in the high 16 bits, so 10 | 20 << 16
  // is 10 by 20. ClientWidth() stays 10 because the hook handles the 30 by 40 message.
  NullPlatform::Post(form->Handle(), NullPlatform::kSize, 10 | 20 << 16);
  NullPlatform::Post(form->Handle(), NullPlatform::kSize, 30 | 40 << 16);
  int idles = 0;
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    Log().push_back("hook " + std::to_string(msg.lParam & 0xFFFF));
    handled = (msg.lParam & 0xFFFF) == 30;  // the second is handled: not dispatched
  };
  Application->OnIdle = [&](TObject*, bool& done) {
    Log().push_back("idle");
    done = ++idles >= 2;  // not done: polled again at once, no wait
  };
  Application->Run();
  // The idle handler runs only after both messages are taken. The log ends in "wait" once the
  // handler reports done.
  EXPECT_EQ(Log(), (std::vector<std::string>{"hook 10", "handler FormResize", "hook 30", "idle", "idle", "wait"}));
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(form->ClientWidth(), 10);
}

TEST_F(FrameworkTest, FirstFormIsMainWithItsWindowAndEventsBoundByName) {
  TPlainForm* first = nullptr;
  TPlainForm* second = nullptr;
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm, first);
  // OnCreate runs before the platform window is created and shown, for each form in turn.
  EXPECT_EQ(Log(), (std::vector<std::string>{"handler FormCreate", "create TPlainForm", "show TPlainForm",
                                             "handler FormCreate", "create TPlainForm", "show TPlainForm"}));
  // Closing the second hides it; closing the main form ends the application.
  second->Close();
  EXPECT_FALSE(second->Visible());
  EXPECT_TRUE(FindWindowByClass("TPlainForm"));
  // The close reaches the main form through the queue, so Run must process it before the
  // application counts as terminated.
  NullPlatform::Post(first->Handle(), NullPlatform::kClose);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  Log().clear();
  Application->DestroyForms();
  // Most recent first; the second form was hidden already.
  EXPECT_EQ(Log(), (std::vector<std::string>{"handler FormDestroy", "destroy TPlainForm", "hide TPlainForm",
                                             "handler FormDestroy", "destroy TPlainForm"}));
}

TEST_F(FrameworkTest, ErrorsInHandlersShowTheErrorBoxAndTheRunGoesOn) {
  // Each box is closed as soon as it opens, so the error box's wait returns and Run continues with
  // the next idle call.
  NullPlatform::OnBox = [](NullPlatform::Box& box) { box.Closed = true; };
  int idles = 0;
  Application->OnIdle = [&](TObject*, bool& done) {
    // done is set before any throw. Only the fifth call, which throws nothing, ends the run, after
    // four error boxes.
    done = ++idles >= 5;
    if (idles == 1) throw Rtl::EInOutError(100);
    if (idles == 2) throw std::runtime_error("Already ends.");
    if (idles == 3) throw std::bad_alloc();
    if (idles == 4) throw Rtl::EInOutError(1117);
  };
  Application->Run();
  ASSERT_EQ(NullPlatform::Boxes.size(), 4u);
  EXPECT_EQ(NullPlatform::Boxes[0].Text, "Read beyond end of file.");
  EXPECT_EQ(NullPlatform::Boxes[0].Title, "Title");
  EXPECT_EQ(NullPlatform::Boxes[0].Icon, TBoxIcon::biError);
  EXPECT_EQ(NullPlatform::Boxes[1].Text, "Already ends.");
  EXPECT_EQ(NullPlatform::Boxes[2].Text, "Out of memory.");
  EXPECT_EQ(NullPlatform::Boxes[2].Icon, TBoxIcon::biError);
  EXPECT_EQ(NullPlatform::Boxes[3].Text, "I/O error 1117.");
  EXPECT_EQ(idles, 5);
}

TEST_F(FrameworkTest, ShowMessageKeepsTheLoopRunningUntilClosedOrTerminated) {
  int idles = 0;
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    // While the box is open, the loop keeps calling the idle handler. ShowMessage returns only
    // once the box is marked closed, here on the third call.
    if (++idles == 3) NullPlatform::Boxes.back().Closed = true;  // the user presses OK
  };
  Forms::ShowMessage("Hello");
  EXPECT_EQ(idles, 3);
  ASSERT_EQ(NullPlatform::Boxes.size(), 1u);
  EXPECT_EQ(NullPlatform::Boxes[0].Icon, TBoxIcon::biNone);
  EXPECT_FALSE(Application->Terminated());

  // Terminate, from anywhere, closes the box too.
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    if (++idles == 5) Application->Terminate();
  };
  Forms::ShowMessage("Again");
  EXPECT_EQ(idles, 5);
  EXPECT_TRUE(Application->Terminated());
  // ShowMessage returned on Terminate even though the box was never marked closed.
  EXPECT_FALSE(NullPlatform::Boxes[1].Closed);
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are recorded before InitGoogleTest removes the test flags it recognizes from
  // argc and argv.
  Rtl::SetProcessArguments(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
