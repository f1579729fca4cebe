// The meeting point of the two threads of an unlock: PAM's conversation
// runs on a worker (authenticator_pam.cpp), since PAM blocks for as long as
// its modules like (a password check, its delay after a wrong one, a
// fingerprint reader), while the lock's loop goes on drawing and reading
// keys. The worker posts what PAM says (prompts, messages, the verdict of
// each try) and waits for the answer to a prompt; the loop takes what was
// posted, woken by the callback given, and hands answers back. Cancelling
// ends every wait, so the worker can be joined. An answer travels only as a
// TSecret, moved and wiped, never as a string.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "lock/secret.h"

namespace Lock {

enum class TAuthEventKind {
  HiddenPrompt,  // PAM_PROMPT_ECHO_OFF: the answer is secret (a password)
  ShownPrompt,   // PAM_PROMPT_ECHO_ON: the answer may be seen (a user name, a code)
  Info,          // PAM_TEXT_INFO
  Error,         // PAM_ERROR_MSG
  Failed,        // a try ended without the user's proof; Text says why
  Succeeded,     // PAM's verdict: the user is who they said
};

struct TAuthEvent {
  TAuthEventKind Kind = TAuthEventKind::Info;
  std::string Text;
};

inline bool IsPrompt(TAuthEventKind kind) {
  return kind == TAuthEventKind::HiddenPrompt || kind == TAuthEventKind::ShownPrompt;
}

class TAuthDialogue {
 public:
  // wake is called (on the worker) after each event posted: it makes the
  // loop's poll return (a pipe's write).
  explicit TAuthDialogue(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

  // The worker's side. A try begins: nothing asked in it yet.
  void BeginTry();
  // Whether this try posted a prompt.
  bool AskedThisTry() const;
  // Posts a message or a verdict.
  void Tell(TAuthEvent event);
  // Posts a prompt and waits for its answer, moved into answer; false (and
  // answer empty) once cancelled.
  bool Ask(TAuthEvent prompt, TSecret& answer);
  // Waits until the loop asks for a new try; false once cancelled.
  bool AwaitRetry();
  bool Cancelled() const;

  // The loop's side. What was posted since the last call, oldest first.
  std::vector<TAuthEvent> Take();
  // The answer to the prompt that waits, moved in (answer is wiped).
  void Answer(TSecret& answer);
  // Another try, after one that asked nothing (a stack that failed at once).
  void Retry();
  // Ends every wait, now and later.
  void Cancel();

 private:
  void Post(TAuthEvent event);

  std::function<void()> wake_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TAuthEvent> posted_;
  TSecret answer_;
  bool answered_ = false;
  bool retry_ = false;
  bool cancelled_ = false;
  bool asked_ = false;
};

}  // namespace Lock
