// The framework's message box for programs without a window: the text goes
// to standard error.
#include <iostream>

#include "forms/dialogs.h"

namespace Dialogs {

void ShowMessage(const std::string& text) { std::cerr << text << std::endl; }

}  // namespace Dialogs
