// What the lock screen's prompt holds and shows, on the lock's own thread:
// the conversation's events as they come (a prompt, PAM's messages, each
// try's verdict) and the keys the user types. A hidden prompt (a password)
// shows one indicator per typed character and never the characters; a
// shown prompt (PAM asks with echo, for a user name or a code) shows what is
// typed, as PAM asks. Enter hands the answer over, Escape clears it,
// Backspace takes its last character away (a whole UTF-8 character). The
// view is what the screen draws, with a revision that changes whenever it
// does, so a picture of it is made only when it changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lock/auth_dialogue.h"
#include "lock/secret.h"

namespace Lock {

struct TPromptLine {
  bool Error = false;  // PAM's error message or a failed try, else an info
  std::string Text;
};

struct TPromptView {
  std::string Prompt;        // the prompt that waits ("Password: "); empty while none does
  bool Shown = false;        // a shown prompt: Typed holds the answer's text
  std::string Typed;         // a shown prompt's answer so far
  std::size_t Indicators = 0;  // a hidden prompt's typed characters
  bool Checking = false;     // an answer is with PAM
  std::vector<TPromptLine> Lines;  // the messages since the last answer, oldest first
  uint64_t Revision = 0;
};

class TPasswordPrompt {
 public:
  // The most lines the screen keeps (the oldest go first).
  static constexpr std::size_t kMaxLines = 5;

  // One event of the conversation.
  void Apply(const TAuthEvent& event);

  // Typed text (one key's, from the keyboard): added to the answer of the
  // prompt that waits, if one waits and it fits.
  void Type(std::string_view text);
  void Backspace();
  void Escape();
  enum class TEnter {
    Nothing,  // PAM is checking, or has finished
    Answer,   // answer holds the prompt's answer: give it to the dialogue
    Retry,    // no prompt waits (a try ended without asking): ask for another
  };
  TEnter Enter(TSecret& answer);

  bool Unlocked() const { return unlocked_; }
  const TPromptView& View() const { return view_; }

 private:
  void AddLine(bool error, std::string text);
  void Changed() { ++view_.Revision; }
  void ShowTyped();

  TPromptView view_;
  TSecret answer_;
  bool waiting_ = false;  // a prompt waits for its answer
  bool unlocked_ = false;
};

}  // namespace Lock
