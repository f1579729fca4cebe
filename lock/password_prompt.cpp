// The prompt's state (password_prompt.h).
#include "lock/password_prompt.h"

#include <utility>

namespace Lock {

// Trailing line breaks are stripped, a line left empty is dropped, and at kMaxLines (5) the oldest
// goes: a sixth message erases the first.
void TPasswordPrompt::AddLine(bool error, std::string text) {
  // PAM's texts often end with a line break of their own.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  if (view_.Lines.size() == kMaxLines) view_.Lines.erase(view_.Lines.begin());
  view_.Lines.push_back({error, std::move(text)});
}

// A hidden prompt counts characters, not bytes: a typed "é" (two UTF-8 bytes) shows one indicator.
void TPasswordPrompt::ShowTyped() {
  if (view_.Shown) view_.Typed.assign(answer_.Data(), answer_.Size());
  else view_.Indicators = answer_.Characters();
  Changed();
}

// After Succeeded every event is ignored. A new prompt wipes any half-typed answer and shows
// "Password: " when PAM gives no text.
void TPasswordPrompt::Apply(const TAuthEvent& event) {
  if (unlocked_) return;
  switch (event.Kind) {
    case TAuthEventKind::HiddenPrompt:
    case TAuthEventKind::ShownPrompt:
      answer_.Wipe();
      waiting_ = true;
      view_.Prompt = event.Text.empty() ? "Password: " : event.Text;
      view_.Shown = event.Kind == TAuthEventKind::ShownPrompt;
      view_.Typed.clear();
      view_.Indicators = 0;
      view_.Checking = false;
      break;
    case TAuthEventKind::Info:
      AddLine(false, event.Text);
      break;
    case TAuthEventKind::Error:
      AddLine(true, event.Text);
      break;
    // With waiting_ false, the next Enter asks for a Retry instead of answering.
    case TAuthEventKind::Failed:
      AddLine(true, event.Text.empty() ? "Authentication failure" : event.Text);
      waiting_ = false;
      view_.Prompt.clear();
      view_.Checking = false;
      break;
    case TAuthEventKind::Succeeded:
      unlocked_ = true;
      waiting_ = false;
      view_.Prompt.clear();
      view_.Checking = false;
      break;
  }
  Changed();
}

void TPasswordPrompt::Type(std::string_view text) {
  // A key that does not fit in the answer is dropped and the view left as it was.
  if (!waiting_ || text.empty() || !answer_.Append(text)) return;
  ShowTyped();
}

void TPasswordPrompt::Backspace() {
  if (!waiting_ || answer_.Empty()) return;
  answer_.RemoveLastCharacter();
  ShowTyped();
}

void TPasswordPrompt::Escape() {
  if (!waiting_ || answer_.Empty()) return;
  answer_.Wipe();
  ShowTyped();
}

TPasswordPrompt::TEnter TPasswordPrompt::Enter(TSecret& answer) {
  // Checking holds off repeated Enters until the next prompt or verdict clears it.
  if (unlocked_ || view_.Checking) return TEnter::Nothing;
  // No prompt waits: the old messages are cleared and the worker is asked for another try.
  if (!waiting_) {
    view_.Lines.clear();
    view_.Checking = true;
    Changed();
    return TEnter::Retry;
  }
  answer = std::move(answer_);
  waiting_ = false;
  // The messages of the last answer make way for those of this one.
  view_.Lines.clear();
  view_.Prompt.clear();
  view_.Typed.clear();
  view_.Indicators = 0;
  view_.Checking = true;
  Changed();
  return TEnter::Answer;
}

}  // namespace Lock
