// The tries on their worker (authenticator.h). Only pam_authenticate
// decides: its success is the user's proof, and pam_setcred refreshes
// what the modules keep (a Kerberos ticket), as a screen locker does after
// an unlock. The account is not checked again: the session is the user's
// already, and a locker that refused an expired password would lock them
// out of their own session.
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <thread>
#include <utility>
#include <vector>

#include "lock/authenticator.h"
#include "lock/conversation_pam.h"

namespace Lock {

std::string CurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name) return "";
  return found->pw_name;
}

struct TAuthenticator::TWorker {
  TAuthDialogue& Dialogue;
  std::string Service, User;
  std::thread Thread;

  void Run() {
    while (!Dialogue.Cancelled()) {
      Dialogue.BeginTry();
      pam_conv conversation{Converse, &Dialogue};
      pam_handle_t* handle = nullptr;
      int result = pam_start(Service.c_str(), User.c_str(), &conversation, &handle);
      if (result == PAM_SUCCESS) {
        result = pam_authenticate(handle, 0);
        if (result == PAM_SUCCESS) pam_setcred(handle, PAM_REFRESH_CRED);
      }
      std::string why = result == PAM_SUCCESS ? "" : pam_strerror(handle, result);
      if (handle) pam_end(handle, result);
      if (Dialogue.Cancelled()) return;
      if (result == PAM_SUCCESS) {
        Dialogue.Tell({TAuthEventKind::Succeeded, ""});
        return;
      }
      Dialogue.Tell({TAuthEventKind::Failed, why});
      if (!Dialogue.AskedThisTry() && !Dialogue.AwaitRetry()) return;
    }
  }
};

TAuthenticator::TAuthenticator(TAuthDialogue& dialogue, std::string service, std::string user)
    : worker_(new TWorker{dialogue, std::move(service), std::move(user), {}}) {}

TAuthenticator::~TAuthenticator() {
  worker_->Dialogue.Cancel();
  if (worker_->Thread.joinable()) worker_->Thread.join();
}

void TAuthenticator::Start() {
  if (!worker_->Thread.joinable()) worker_->Thread = std::thread([this] { worker_->Run(); });
}

}  // namespace Lock
