// The framework's message box on the page: the text goes into the page's
// message line (webgl_layer.js), not into a modal alert that would stop the
// scene. The page hands every library through the checks first, so the
// shared loader's messages are the only ones that could come here.
#include "forms/dialogs.h"

extern "C" void drelm_page_message(const char* text);

namespace Dialogs {

void ShowMessage(const std::string& text) { drelm_page_message(text.c_str()); }

}  // namespace Dialogs
