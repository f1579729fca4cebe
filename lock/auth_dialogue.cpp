// The two threads' meeting point (auth_dialogue.h).
#include "lock/auth_dialogue.h"

#include <utility>

namespace Lock {

// A Retry left from the last try must not count for this one: a stale retry_ would let AwaitRetry
// pass at once.
void TAuthDialogue::BeginTry() {
  std::lock_guard lock(mutex_);
  asked_ = false;
  retry_ = false;
}

bool TAuthDialogue::AskedThisTry() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

// Events are dropped once cancelled; wake runs after the lock is released, so the loop it wakes
// can take the mutex in Take at once.
void TAuthDialogue::Post(TAuthEvent event) {
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    posted_.push_back(std::move(event));
  }
  if (wake_) wake_();
}

void TAuthDialogue::Tell(TAuthEvent event) { Post(std::move(event)); }

// asked_ is set before the prompt is posted, and answered_ is cleared so an earlier Answer is not
// taken for this prompt; a cancel wins over an answer that came with it.
bool TAuthDialogue::Ask(TAuthEvent prompt, TSecret& answer) {
  answer.Wipe();
  {
    std::lock_guard lock(mutex_);
    asked_ = true;
    answered_ = false;
    answer_.Wipe();
  }
  Post(std::move(prompt));
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return answered_ || cancelled_; });
  if (cancelled_) {
    answer_.Wipe();
    return false;
  }
  // Cleared so the next Ask waits for its own Answer.
  answered_ = false;
  answer = std::move(answer_);
  return true;
}

bool TAuthDialogue::AwaitRetry() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return retry_ || cancelled_; });
  retry_ = false;
  return !cancelled_;
}

bool TAuthDialogue::Cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

std::vector<TAuthEvent> TAuthDialogue::Take() {
  std::lock_guard lock(mutex_);
  std::vector<TAuthEvent> events;
  events.swap(posted_);
  return events;
}

void TAuthDialogue::Answer(TSecret& answer) {
  {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    answered_ = true;
  }
  changed_.notify_all();
}

void TAuthDialogue::Retry() {
  {
    std::lock_guard lock(mutex_);
    retry_ = true;
  }
  changed_.notify_all();
}

void TAuthDialogue::Cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    answer_.Wipe();
  }
  changed_.notify_all();
}

}  // namespace Lock
