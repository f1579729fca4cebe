// The program's own texts: author, contact, the application's titles and
// the demo's caption, the about text and the demo's information box.
#include "resources/author.h"
#include "resources/definitions.h"
#include "rtl/pascal_math.h"

namespace Resources {

const char* const kAuthorName = DRELM_AUTHOR_NAME;
const char* const kAuthorEmail = DRELM_AUTHOR_EMAIL;

const char* const kSaverTitle = "Drelm Screensaver";
const char* const kTitle = "Drelm 2 Screensaver";

std::string DemoCaption(float fps) {
  return "Drelm Demo (click 4 info) - " + std::to_string(Rtl::RoundHalfEven(fps)) + " Fps";
}

namespace {

// The memo shows about 30 characters of its font a line beside the scroll
// bar (fewer where Courier New is missing); lines stay within 28 so that
// none wraps.
const char* const kAboutLines[] = {
    " 3D DRELM SCREENSAVER - ",
    DRELM_AUTHOR_NAME,
    "------------------------------",
    "Contact: ",
    DRELM_AUTHOR_EMAIL,
    "         http://example.org",
    "    -or- ",
    "http://drelm.example.org/",
    "savers/index.html",
    "",
    "I hope you like the way it",
    "looks. Full screen at",
    "1024x768 it ran at about 190",
    "frames per second on our",
    "test machine, in software.",
    "For full speed it wants a 3D",
    "accelerator with reasonable",
    "OpenGL support: GeForce and",
    "Radeon cards do well. From",
    "about 10 frames per second",
    "up the motion blur sets in,",
    "and the more frames per",
    "second the better it looks,",
    "until around 300, when a",
    "side effect of the graphics",
    "card may leave a permanent",
    "trail behind the dots.",
    "Turning on your card's",
    "vertical sync brings the",
    "frame rate down to your",
    "monitor's refresh rate and",
    "counters that. Enjoy!",
};
static_assert(std::size(kAboutLines) == 32);

}  // namespace

std::span<const char* const> AboutLines() { return kAboutLines; }

const std::vector<std::string>& InfoLines() {
  static const std::vector<std::string> lines = {
      std::string("DRELM DEMO - ") + kAuthorName,
      std::string(11, ' ') + "(" + kAuthorEmail + ")",
      "",
      "Uses OpenGL for drelm, speed compensated. Runs about",
      "700fps on My Computer, but tends to run like a dog on",
      "Anything without *decent* hardware support for OpenGL",
      "",
      "Written in C++ on OpenGL 1.1 immediate mode. Motion blur will only start if fps>10ish :)",
      "Annoying smudge will be left on very fast computers, just get it to",
      "Run a bit slower - turn on v.sync, or just maximise",
  };
  return lines;
}

}  // namespace Resources
