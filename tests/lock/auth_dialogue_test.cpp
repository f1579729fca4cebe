// The meeting point of PAM's worker and the lock's loop: prompts wait for
// their answers, events arrive in order with a wake for each, and a cancel
// ends every wait.
#include "lock/auth_dialogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using Lock::TAuthDialogue;
using Lock::TAuthEvent;
using Lock::TAuthEventKind;
using Lock::TSecret;

// Takes events until one of kind comes; everything taken, in order.
std::vector<TAuthEvent> TakeUntil(TAuthDialogue& dialogue, TAuthEventKind kind) {
  // Take hands over events in batches, so this loop collects them across as many calls as it
  // takes; once kind is found mid-batch, any events after it in that batch are dropped, so each
  // call waits for the last event it needs.
  std::vector<TAuthEvent> all;
  for (;;) {
    for (TAuthEvent& event : dialogue.Take()) {
      all.push_back(event);
      if (event.Kind == kind) return all;
    }
    // Nothing here blocks on the dialogue, so the loop spins, yielding, until the worker tells
    // more.
    std::this_thread::yield();
  }
}

TEST(AuthDialogue, APromptWaitsForItsAnswer) {
  std::atomic<int> wakes{0};
  TAuthDialogue dialogue([&] { ++wakes; });
  std::string got;
  bool answered = false;
  std::thread worker([&] {
    dialogue.BeginTry();
    dialogue.Tell({TAuthEventKind::Info, "first"});
    TSecret answer;
    answered = dialogue.Ask({TAuthEventKind::HiddenPrompt, "Password: "}, answer);
    got.assign(answer.Data(), answer.Size());
    dialogue.Tell({TAuthEventKind::Succeeded, ""});
  });
  // BeginTry itself yields no event: only the Info and the prompt arrive.
  auto events = TakeUntil(dialogue, TAuthEventKind::HiddenPrompt);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Text, "first");
  EXPECT_EQ(events[1].Text, "Password: ");
  TSecret typed;
  typed.Append("pw");
  // Answer takes the typed secret's bytes and leaves the caller's copy empty.
  dialogue.Answer(typed);
  EXPECT_TRUE(typed.Empty());
  TakeUntil(dialogue, TAuthEventKind::Succeeded);
  worker.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(got, "pw");
  // One wake per event handed over (Info, HiddenPrompt, Succeeded); BeginTry wakes no one.
  EXPECT_EQ(wakes, 3);
  EXPECT_TRUE(dialogue.AskedThisTry());
}

TEST(AuthDialogue, CancelEndsEveryWait) {
  TAuthDialogue dialogue;
  bool asked = true, retried = true;
  std::thread worker([&] {
    TSecret answer;
    asked = dialogue.Ask({TAuthEventKind::HiddenPrompt, "Password: "}, answer);
    // The cancel that ended Ask also makes AwaitRetry return false at once rather than wait.
    retried = dialogue.AwaitRetry();
  });
  TakeUntil(dialogue, TAuthEventKind::HiddenPrompt);
  dialogue.Cancel();
  worker.join();
  EXPECT_FALSE(asked);
  EXPECT_FALSE(retried);
  EXPECT_TRUE(dialogue.Cancelled());
  // Events told after a cancel are dropped, not queued.
  dialogue.Tell({TAuthEventKind::Info, "too late"});
  EXPECT_TRUE(dialogue.Take().empty());
}

TEST(AuthDialogue, RetryStartsTheNextTry) {
  TAuthDialogue dialogue;
  bool retried = false;
  std::thread worker([&] {
    dialogue.BeginTry();
    dialogue.Tell({TAuthEventKind::Failed, "no"});
    // The worker waits for a retry only when the failed try asked nothing.
    if (!dialogue.AskedThisTry()) retried = dialogue.AwaitRetry();
    dialogue.Tell({TAuthEventKind::Info, "again"});
  });
  TakeUntil(dialogue, TAuthEventKind::Failed);
  dialogue.Retry();
  TakeUntil(dialogue, TAuthEventKind::Info);
  worker.join();
  EXPECT_TRUE(retried);
}

}  // namespace
