// The whole of PAM's conversation (conversation_pam.h): echo-off and echo-on
// prompts, info and error messages, any number of them in one call, in
// order. Each answer is copied once, into the reply PAM owns and frees
// (malloc'd, as PAM asks), and our copy is wiped there and then. Anything
// else (a binary prompt, a call cancelled because the lock is ending) is
// PAM_CONV_ERR, with every reply made so far wiped and freed.
#include "lock/conversation_pam.h"

#include <cstdlib>
#include <cstring>

#include "lock/auth_dialogue.h"
#include "lock/secret.h"

namespace Lock {

namespace {

void FreeReplies(pam_response* replies, int count) {
  for (int i = 0; i < count; ++i) {
    if (!replies[i].resp) continue;
    WipeMemory(replies[i].resp, std::strlen(replies[i].resp));
    std::free(replies[i].resp);
  }
  std::free(replies);
}

// A malloc'd copy of the answer, which is wiped; null without memory.
char* ReplyOf(TSecret& answer) {
  auto* reply = static_cast<char*>(std::malloc(answer.Size() + 1));
  if (reply) {
    std::memcpy(reply, answer.Data(), answer.Size());
    reply[answer.Size()] = 0;
  }
  answer.Wipe();
  return reply;
}

}  // namespace

int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0 || count > PAM_MAX_NUM_MSG || !messages || !responses || !data) return PAM_CONV_ERR;
  auto& dialogue = *static_cast<TAuthDialogue*>(data);
  auto* replies = static_cast<pam_response*>(std::calloc(count, sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    const pam_message& message = *messages[i];
    std::string text = message.msg ? message.msg : "";
    switch (message.msg_style) {
      case PAM_PROMPT_ECHO_OFF:
      case PAM_PROMPT_ECHO_ON: {
        TAuthEventKind kind =
            message.msg_style == PAM_PROMPT_ECHO_OFF ? TAuthEventKind::HiddenPrompt : TAuthEventKind::ShownPrompt;
        TSecret answer;
        if (!dialogue.Ask({kind, std::move(text)}, answer)) {
          FreeReplies(replies, count);
          return PAM_CONV_ERR;
        }
        replies[i].resp = ReplyOf(answer);
        if (!replies[i].resp) {
          FreeReplies(replies, count);
          return PAM_BUF_ERR;
        }
        break;
      }
      case PAM_ERROR_MSG:
        dialogue.Tell({TAuthEventKind::Error, std::move(text)});
        break;
      case PAM_TEXT_INFO:
        dialogue.Tell({TAuthEventKind::Info, std::move(text)});
        break;
      default:
        FreeReplies(replies, count);
        return PAM_CONV_ERR;
    }
  }
  *responses = replies;
  return PAM_SUCCESS;
}

}  // namespace Lock
