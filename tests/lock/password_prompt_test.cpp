// The prompt's state: what keys do to an answer, what the screen is given to
// show (indicators, never a password's characters), and how the
// conversation's events and the verdicts move it on.
#include "lock/password_prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lock::TAuthEventKind;
using Lock::TPasswordPrompt;
using Lock::TSecret;
using TEnter = TPasswordPrompt::TEnter;

// Copies the secret's bytes so they can be compared as text.
std::string Text(const TSecret& secret) { return {secret.Data(), secret.Size()}; }

// Keys as a string: letters type themselves, '<' is Backspace, '!' Escape.
void Keys(TPasswordPrompt& prompt, const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '<') prompt.Backspace();
    else if (keys[i] == '!') prompt.Escape();
    else if (keys[i] == 'E') prompt.Type("\xC3\xA9");  // é, two bytes
    else prompt.Type(std::string(1, keys[i]));
  }
}

TEST(PasswordPrompt, KeysEditTheHiddenAnswerAndShowOnlyIndicators) {
  struct Case {
    const char* keys;
    const char* answer;
  } cases[] = {
      {"secret", "secret"}, {"secrex<t", "secret"}, {"abE<", "ab"}, {"aE", "a\xC3\xA9"},
      {"wrong!right", "right"}, {"<<a", "a"}, {"ab<<<", ""}, {"ab!", ""},
  };
  for (const Case& c : cases) {
    TPasswordPrompt prompt;
    prompt.Apply({TAuthEventKind::HiddenPrompt, "Password: "});
    Keys(prompt, c.keys);
    const auto& view = prompt.View();
    EXPECT_EQ(view.Prompt, "Password: ");
    EXPECT_FALSE(view.Shown);
    EXPECT_TRUE(view.Typed.empty()) << c.keys;
    TSecret expected;
    expected.Append(c.answer);
    // Indicators count characters, not bytes: "aE" is three bytes but two indicators.
    EXPECT_EQ(view.Indicators, expected.Characters()) << c.keys;
    TSecret answer;
    // Entering hands the answer over, puts the prompt into checking and drops the indicators until
    // the next prompt.
    ASSERT_EQ(prompt.Enter(answer), TEnter::Answer);
    EXPECT_EQ(Text(answer), c.answer) << c.keys;
    EXPECT_TRUE(prompt.View().Checking);
    EXPECT_EQ(prompt.View().Indicators, 0u);
  }
}

TEST(PasswordPrompt, AShownPromptShowsWhatIsTyped) {
  TPasswordPrompt prompt;
  prompt.Apply({TAuthEventKind::ShownPrompt, "Code: "});
  // The x is erased, so a shown prompt's Typed reads "123".
  Keys(prompt, "12x<3");
  EXPECT_TRUE(prompt.View().Shown);
  EXPECT_EQ(prompt.View().Typed, "123");
  TSecret answer;
  ASSERT_EQ(prompt.Enter(answer), TEnter::Answer);
  EXPECT_EQ(Text(answer), "123");
  EXPECT_TRUE(prompt.View().Typed.empty());
}

TEST(PasswordPrompt, KeysWithoutAWaitingPromptChangeNothing) {
  TPasswordPrompt prompt;
  uint64_t revision = prompt.View().Revision;
  Keys(prompt, "abc<!");
  // An unchanged Revision means no key changed the view, so the screen has nothing to redraw.
  EXPECT_EQ(prompt.View().Revision, revision);  // before any prompt
  prompt.Apply({TAuthEventKind::HiddenPrompt, ""});
  // A prompt with empty text is shown as "Password: ".
  EXPECT_EQ(prompt.View().Prompt, "Password: ");  // PAM gave no text
  TSecret answer;
  prompt.Type("a");
  ASSERT_EQ(prompt.Enter(answer), TEnter::Answer);
  revision = prompt.View().Revision;
  Keys(prompt, "more<");
  // While PAM checks an answer, keys are ignored and Enter does nothing.
  EXPECT_EQ(prompt.Enter(answer), TEnter::Nothing);  // PAM is checking
  EXPECT_EQ(prompt.View().Revision, revision);
  EXPECT_EQ(prompt.View().Indicators, 0u);
}

TEST(PasswordPrompt, MessagesInOrderUntilTheNextAnswer) {
  TPasswordPrompt prompt;
  prompt.Apply({TAuthEventKind::HiddenPrompt, "Password: "});
  TSecret answer;
  prompt.Type("x");
  prompt.Enter(answer);
  prompt.Apply({TAuthEventKind::Info, "Second factor needed\n"});
  prompt.Apply({TAuthEventKind::ShownPrompt, "Code: "});
  const auto& view = prompt.View();
  ASSERT_EQ(view.Lines.size(), 1u);
  // The message's trailing newline is stripped before it becomes a line.
  EXPECT_EQ(view.Lines[0].Text, "Second factor needed");
  EXPECT_FALSE(view.Lines[0].Error);
  EXPECT_EQ(view.Prompt, "Code: ");
  EXPECT_FALSE(view.Checking);

  prompt.Type("1");
  prompt.Enter(answer);
  // Entering an answer clears the messages of the step before.
  EXPECT_TRUE(prompt.View().Lines.empty());
  prompt.Apply({TAuthEventKind::Error, "The account is locked"});
  prompt.Apply({TAuthEventKind::Failed, "Authentication failure"});
  ASSERT_EQ(prompt.View().Lines.size(), 2u);
  // An Error event's line is flagged as an error, and the Failed verdict adds its own text as a
  // line and ends checking.
  EXPECT_TRUE(prompt.View().Lines[0].Error);
  EXPECT_EQ(prompt.View().Lines[1].Text, "Authentication failure");
  EXPECT_FALSE(prompt.View().Checking);
  // The next try's prompt keeps the failure on the screen.
  prompt.Apply({TAuthEventKind::HiddenPrompt, "Password: "});
  EXPECT_EQ(prompt.View().Lines.size(), 2u);

  for (int i = 0; i < 10; ++i) prompt.Apply({TAuthEventKind::Info, std::to_string(i)});
  // Twelve lines arrive here; the view holds at most kMaxLines of them, keeping the newest, so the
  // last is "9".
  ASSERT_EQ(prompt.View().Lines.size(), TPasswordPrompt::kMaxLines);
  EXPECT_EQ(prompt.View().Lines.back().Text, "9");
}

TEST(PasswordPrompt, ATryThatAskedNothingIsRetriedByEnter) {
  TPasswordPrompt prompt;
  prompt.Apply({TAuthEventKind::Failed, "Authentication service cannot retrieve authentication info"});
  TSecret answer;
  // A failure with no prompt before it leaves nothing to answer, so Enter asks for a retry and
  // then checks.
  EXPECT_EQ(prompt.Enter(answer), TEnter::Retry);
  EXPECT_TRUE(prompt.View().Checking);
  // A second Enter while that retry runs does nothing.
  EXPECT_EQ(prompt.Enter(answer), TEnter::Nothing);
}

TEST(PasswordPrompt, SuccessUnlocksAndEndsTheKeys) {
  TPasswordPrompt prompt;
  prompt.Apply({TAuthEventKind::HiddenPrompt, "Password: "});
  prompt.Type("a");
  TSecret answer;
  prompt.Enter(answer);
  prompt.Apply({TAuthEventKind::Succeeded, ""});
  EXPECT_TRUE(prompt.Unlocked());
  EXPECT_EQ(prompt.Enter(answer), TEnter::Nothing);
  prompt.Apply({TAuthEventKind::HiddenPrompt, "Password: "});
  // After success the prompt ignores any later prompt: nothing is shown to type into.
  EXPECT_TRUE(prompt.View().Prompt.empty());
}

}  // namespace
