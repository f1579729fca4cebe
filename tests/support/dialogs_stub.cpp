/*
 * Dialogs::ShowMessage appends each text to a static list that tests read through Shown, showing
 * no box.
 */
#include "forms/dialogs.h"
#include "tests/support/dialogs_stub.h"

namespace DialogsStub {

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

}  // namespace DialogsStub

namespace Dialogs {

void ShowMessage(const std::string& text) { DialogsStub::Shown().push_back(text); }

}  // namespace Dialogs
