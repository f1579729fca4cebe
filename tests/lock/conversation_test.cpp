// PAM's conversation function, called as PAM calls it: several messages of
// every kind in one call reach the screen in order, each prompt's answer
// comes back as a reply PAM can free, and what the lock cannot answer is
// PAM_CONV_ERR with no reply left behind.
#include "lock/conversation_pam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "lock/auth_dialogue.h"

namespace {

using Lock::TAuthDialogue;
using Lock::TAuthEvent;
using Lock::TAuthEventKind;
using Lock::TSecret;

struct TCall {
  int Result = 0;
  pam_response* Replies = nullptr;
};

// Runs Converse on a worker while this thread plays the screen: each prompt
// is answered with the next of answers; every event is recorded.
TCall Converse(std::vector<pam_message> messages, std::vector<std::string> answers, std::vector<TAuthEvent>& events,
               bool cancel = false) {
  TAuthDialogue dialogue;
  std::vector<const pam_message*> pointers;
  for (const pam_message& message : messages) pointers.push_back(&message);
  TCall call;
  bool done = false;
  std::thread worker([&] {
    call.Result = Lock::Converse(static_cast<int>(pointers.size()), pointers.data(), &call.Replies, &dialogue);
    dialogue.Tell({TAuthEventKind::Succeeded, "returned"});
  });
  std::size_t next = 0;
  while (!done) {
    for (TAuthEvent& event : dialogue.Take()) {
      if (event.Kind == TAuthEventKind::Succeeded) {
        done = true;
        continue;
      }
      events.push_back(event);
      if (!Lock::IsPrompt(event.Kind)) continue;
      if (cancel) {
        dialogue.Cancel();
        done = true;
        break;
      }
      TSecret answer;
      answer.Append(next < answers.size() ? answers[next++] : "");
      dialogue.Answer(answer);
    }
    std::this_thread::yield();
  }
  worker.join();
  return call;
}

void Free(pam_response* replies, int count) {
  if (!replies) return;
  for (int i = 0; i < count; ++i) std::free(replies[i].resp);
  std::free(replies);
}

TEST(Conversation, EveryKindOfMessageInOneCallInOrder) {
  std::vector<pam_message> messages = {
      {PAM_PROMPT_ECHO_OFF, "Password: "},
      {PAM_TEXT_INFO, "One more step"},
      {PAM_PROMPT_ECHO_ON, "Code: "},
      {PAM_ERROR_MSG, "Last try before the account locks"},
  };
  std::vector<TAuthEvent> events;
  TCall call = Converse(messages, {"secret", "123456"}, events);
  ASSERT_EQ(call.Result, PAM_SUCCESS);
  ASSERT_NE(call.Replies, nullptr);
  EXPECT_STREQ(call.Replies[0].resp, "secret");
  EXPECT_EQ(call.Replies[1].resp, nullptr);
  EXPECT_STREQ(call.Replies[2].resp, "123456");
  EXPECT_EQ(call.Replies[3].resp, nullptr);
  ASSERT_EQ(events.size(), 4u);
  const TAuthEventKind kinds[] = {TAuthEventKind::HiddenPrompt, TAuthEventKind::Info, TAuthEventKind::ShownPrompt,
                                  TAuthEventKind::Error};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].Kind, kinds[i]) << i;
    EXPECT_EQ(events[i].Text, messages[i].msg) << i;
  }
  Free(call.Replies, 4);
}

TEST(Conversation, WhatCannotBeAnsweredIsAConversationError) {
  struct Case {
    const char* name;
    std::vector<pam_message> messages;
    bool cancel;
  } cases[] = {
      {"binary prompt", {{PAM_PROMPT_ECHO_OFF, "Password: "}, {7, "binary"}}, false},
      {"lock ending", {{PAM_PROMPT_ECHO_OFF, "Password: "}}, true},
  };
  for (Case& c : cases) {
    std::vector<TAuthEvent> events;
    TCall call = Converse(c.messages, {"secret"}, events, c.cancel);
    EXPECT_EQ(call.Result, PAM_CONV_ERR) << c.name;
    EXPECT_EQ(call.Replies, nullptr) << c.name;
  }
  TAuthDialogue dialogue;
  pam_response* replies = nullptr;
  EXPECT_EQ(Lock::Converse(0, nullptr, &replies, &dialogue), PAM_CONV_ERR);
}

}  // namespace
