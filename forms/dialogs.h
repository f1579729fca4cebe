// The framework's plain message box: modal, centred on the screen, captioned
// with the application's title, one OK button, no icon. Each backend
// (win32_dialogs.cpp, x11_dialogs.cpp) supplies it; unit tests link a
// recording stand-in.
#pragma once
#include <string>

namespace Dialogs {

void ShowMessage(const std::string& text);

}  // namespace Dialogs
