// Real PAM under pam_wrapper: a service file of the test's own named like
// the lock's, pam_matrix's user and password of the test's own, and
// pam_chatty's messages, run through the lock's authenticator on its
// worker: the right password succeeds, a wrong one fails with PAM's words
// and the next try asks again, and a stack of several prompts and messages
// reaches the screen in order.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lock/authenticator.h"

namespace {

namespace fs = std::filesystem;
using Lock::TAuthDialogue;
using Lock::TAuthEvent;
using Lock::TAuthEventKind;
using Lock::TSecret;

class PamStack : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef DRELM_TEST_PAM_MODULES
    GTEST_SKIP() << "libpam-wrapper was not found when the tests were configured";
#else
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || std::string(preload).find("pam_wrapper") == std::string::npos)
      GTEST_SKIP() << "pam_wrapper is not preloaded";
    modules_ = DRELM_TEST_PAM_MODULES;
    // pam_wrapper's deep binding and the sanitisers do not mix.
    setenv("PAM_WRAPPER", "1", 1);
    setenv("PAM_WRAPPER_DISABLE_DEEPBIND", "1", 1);
#endif
    dir_ = fs::temp_directory_path() / ("drelm-pam-test-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "services");
    user_ = Lock::CurrentUserName();
    ASSERT_FALSE(user_.empty());
    std::ofstream(dir_ / "passdb") << user_ << ":right horse:" << Lock::kPamService << "\n";
    setenv("PAM_WRAPPER_SERVICE_DIR", (dir_ / "services").c_str(), 1);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void Stack(const std::vector<std::string>& auth) {
    std::ofstream file(dir_ / "services" / Lock::kPamService);
    for (const std::string& line : auth) file << "auth required " << modules_ << "/" << line << "\n";
    file << "account required " << modules_ << "/pam_matrix.so passdb=" << (dir_ / "passdb").string() << "\n";
  }
  std::string Matrix(const std::string& options = "") const {
    return "pam_matrix.so passdb=" + (dir_ / "passdb").string() + (options.empty() ? "" : " " + options);
  }

  // Runs tries, answering each prompt with the next answer, until the
  // events hold stopAt or the answers are used up and a prompt waits.
  std::vector<TAuthEvent> Run(const std::vector<std::string>& answers, TAuthEventKind stopAt) {
    TAuthDialogue dialogue;
    Lock::TAuthenticator authenticator(dialogue, Lock::kPamService, user_);
    authenticator.Start();
    std::vector<TAuthEvent> events;
    std::size_t next = 0;
    for (;;) {
      for (TAuthEvent& event : dialogue.Take()) {
        events.push_back(event);
        if (event.Kind == stopAt) return events;
        if (!Lock::IsPrompt(event.Kind)) continue;
        if (next == answers.size()) return events;
        TSecret answer;
        answer.Append(answers[next++]);
        dialogue.Answer(answer);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  fs::path dir_;
  std::string modules_, user_;
};

std::vector<TAuthEventKind> KindsOf(const std::vector<TAuthEvent>& events) {
  std::vector<TAuthEventKind> kinds;
  for (const TAuthEvent& event : events) kinds.push_back(event.Kind);
  return kinds;
}

TEST_F(PamStack, TheRightPasswordSucceeds) {
  Stack({Matrix()});
  auto events = Run({"right horse"}, TAuthEventKind::Succeeded);
  EXPECT_EQ(KindsOf(events), (std::vector{TAuthEventKind::HiddenPrompt, TAuthEventKind::Succeeded}));
}

TEST_F(PamStack, AWrongPasswordFailsAndTheNextTryAsksAgain) {
  Stack({Matrix()});
  auto events = Run({"wrong horse", "right horse"}, TAuthEventKind::Succeeded);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0].Kind, TAuthEventKind::HiddenPrompt);
  // PAM's verdict in PAM's words.
  std::vector<TAuthEventKind> kinds = KindsOf(events);
  auto failed = std::find(kinds.begin(), kinds.end(), TAuthEventKind::Failed);
  ASSERT_NE(failed, kinds.end());
  EXPECT_EQ(events[failed - kinds.begin()].Text, "Authentication failure");
  EXPECT_EQ(*(failed + 1), TAuthEventKind::HiddenPrompt);
  EXPECT_EQ(kinds.back(), TAuthEventKind::Succeeded);
}

TEST_F(PamStack, SeveralPromptsAndMessagesInOrder) {
  // A password, then a module's info and error messages, then a second
  // prompt with echo.
  Stack({Matrix(), "pam_chatty.so num_lines=1 info error", Matrix("echo")});
  auto events = Run({"right horse", "right horse"}, TAuthEventKind::Succeeded);
  std::vector<TAuthEventKind> kinds = KindsOf(events);
  // pam_chatty says a few lines of info: one or more.
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  EXPECT_EQ(kinds, (std::vector{TAuthEventKind::HiddenPrompt, TAuthEventKind::Info, TAuthEventKind::Error,
                                TAuthEventKind::ShownPrompt, TAuthEventKind::Succeeded}));
}

}  // namespace
