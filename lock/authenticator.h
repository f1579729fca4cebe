// The user's proof, through PAM (authenticator_pam.cpp): tries run one
// after another on a worker thread of their own, each a pam_authenticate
// of the user's name under the service's stack (/etc/pam.d/drelm), its
// conversation and verdict told to the lock through a TAuthDialogue. A
// wrong answer costs the delay PAM's modules ask for, then the next try
// begins at once; a try that asked nothing waits for the dialogue's Retry
// (a stack that fails at once would otherwise spin). The worker ends after
// the first success or once the dialogue is cancelled.
#pragma once
#include <memory>
#include <string>

#include "lock/auth_dialogue.h"

namespace Lock {

// The PAM service the lock authenticates with.
constexpr const char* kPamService = "drelm";

// The name of the user the process runs as; "" where it has none.
std::string CurrentUserName();

class TAuthenticator {
 public:
  TAuthenticator(TAuthDialogue& dialogue, std::string service, std::string user);
  // Cancels the dialogue and waits for the worker (a try in PAM's delay
  // finishes first).
  ~TAuthenticator();
  TAuthenticator(const TAuthenticator&) = delete;
  TAuthenticator& operator=(const TAuthenticator&) = delete;

  // Starts the worker.
  void Start();

 private:
  struct TWorker;
  std::unique_ptr<TWorker> worker_;
};

}  // namespace Lock
