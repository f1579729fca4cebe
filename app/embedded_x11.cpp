// Run by XScreenSaver or a locker that runs its hacks: --root or -root
// (drawing on the window named by XSCREENSAVER_WINDOW, or on the root), or
// --window-id ID (-window-id ID). The scene runs in that window: no window
// of our own, no input filter, the cursor untouched; the machinery handles
// input itself and ends us with SIGTERM, which ends the run with code 0.
#include <cstdlib>
#include <string>

#include "app/embedded.h"
#include "forms/forms.h"
#include "forms/x11_display.h"
#include "rtl/command_line.h"
#include "saver/mform.h"

namespace Drelm {

namespace {

// 0 when the text is no window id (decimal, or hexadecimal after 0x).
Window ParseWindowId(const std::string& text) {
  if (text.empty()) return None;
  char* end = nullptr;
  unsigned long id = std::strtoul(text.c_str(), &end, 0);
  return end && *end == '\0' ? static_cast<Window>(id) : None;
}

// The window the machinery asks us to draw in; false when the arguments
// are not its own.
bool RequestedWindow(Window& window, bool& useRoot) {
  const auto& args = Rtl::Arguments();
  if (args.size() < 2) return false;
  const std::string& first = args[1];
  if (first == "--root" || first == "-root") {
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    window = named ? ParseWindowId(named) : None;
    useRoot = window == None;
    return true;
  }
  if ((first == "--window-id" || first == "-window-id") && args.size() >= 3) {
    window = ParseWindowId(args[2]);
    useRoot = false;
    return window != None;
  }
  return false;
}

}  // namespace

bool RunEmbeddedIfRequested() {
  Window window = None;
  bool useRoot = false;
  if (!RequestedWindow(window, useRoot)) return false;
  using Forms::Application;
  Drelmu::ScreenSaverMode = false;  // no filter, no cursor change, no caption of ours
  Application->Initialize();
  Application->Title = "Drelm Screensaver";
  Forms::X11::QuitOnSignals();
  Forms::X11::AdoptForeignWindow(useRoot ? Forms::X11::Root() : window);
  Application->CreateForm(Drelmu::MForm);
  Application->Run();
  return true;
}

}  // namespace Drelm
