// PAM's conversation function for the lock (conversation_pam.cpp), whose
// appdata_ptr is the TAuthDialogue of the try: every message of a call goes
// to the screen in order, each prompt waits for its answer there. Apart for
// its tests, which call it as PAM would.
#pragma once
#include <security/pam_appl.h>

namespace Lock {

int Converse(int count, const pam_message** messages, pam_response** responses, void* dialogue);

}  // namespace Lock
