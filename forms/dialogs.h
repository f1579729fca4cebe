// The framework's plain message box: modal, centred on the screen, captioned
// with the application's title, one OK button, no icon. Its loop is the
// application's, so the scene goes on moving behind it (forms/application.cpp).
#pragma once
#include <string>

namespace Forms {

void ShowMessage(const std::string& text);

}  // namespace Forms
