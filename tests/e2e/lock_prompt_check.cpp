// Whether a screenshot shows the lock's prompt as it should stand after a
// given conversation: the prompt's state is replayed from the command line
// (the same events and keys the test sent), its picture made by the lock's
// own code for the screenshot's size, and every fully opaque pixel of it
// (the text's cores) looked for in the middle of the screenshot, where the
// lock draws it. Prints how many of them match and exits 0 when nearly all
// do (a glyph's edge may be blended a little differently), 1 when not, 2 on
// a wrong command line.
//   lock_prompt_check SHOT.ppm EVENT...
// with EVENT one of hidden:TEXT shown:TEXT info:TEXT error:TEXT failed:TEXT
// (the conversation's), type:TEXT, enter, escape, backspace (the keys').
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lock/password_prompt.h"
#include "lock/prompt_picture.h"

namespace {

struct TShot {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
};

bool ReadPpm(const char* path, TShot& shot) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  file >> magic >> shot.Width >> shot.Height >> maxValue;
  if (magic != "P6" || maxValue != 255 || shot.Width <= 0 || shot.Height <= 0) return false;
  file.get();
  shot.Rgb.resize(static_cast<size_t>(shot.Width) * shot.Height * 3);
  file.read(reinterpret_cast<char*>(shot.Rgb.data()), static_cast<std::streamsize>(shot.Rgb.size()));
  return static_cast<size_t>(file.gcount()) == shot.Rgb.size();
}

bool Replay(Lock::TPasswordPrompt& prompt, const std::string& arg) {
  auto colon = arg.find(':');
  std::string kind = arg.substr(0, colon), text = colon == std::string::npos ? "" : arg.substr(colon + 1);
  using K = Lock::TAuthEventKind;
  Lock::TSecret answer;
  if (kind == "hidden") prompt.Apply({K::HiddenPrompt, text});
  else if (kind == "shown") prompt.Apply({K::ShownPrompt, text});
  else if (kind == "info") prompt.Apply({K::Info, text});
  else if (kind == "error") prompt.Apply({K::Error, text});
  else if (kind == "failed") prompt.Apply({K::Failed, text});
  else if (kind == "type") prompt.Type(text);
  else if (kind == "enter") prompt.Enter(answer);
  else if (kind == "escape") prompt.Escape();
  else if (kind == "backspace") prompt.Backspace();
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: lock_prompt_check SHOT.ppm EVENT...\n"), 2;
  TShot shot;
  if (!ReadPpm(argv[1], shot)) return std::fprintf(stderr, "lock_prompt_check: %s is no 8-bit PPM\n", argv[1]), 2;
  Lock::TPasswordPrompt prompt;
  for (int i = 2; i < argc; ++i)
    if (!Replay(prompt, argv[i])) return std::fprintf(stderr, "lock_prompt_check: no such event %s\n", argv[i]), 2;
  Lock::TPromptPicture picture;
  if (!Lock::DrawPromptPicture(prompt.View(), shot.Width, shot.Height, picture) || picture.Width == 0)
    return std::fprintf(stderr, "lock_prompt_check: that conversation shows nothing\n"), 2;
  int left = (shot.Width - picture.Width) / 2, top = (shot.Height - picture.Height) / 2;
  long opaque = 0, matching = 0;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const uint8_t* want = &picture.Rgba[(static_cast<size_t>(y) * picture.Width + x) * 4];
      if (want[3] != 255) continue;
      ++opaque;
      const unsigned char* got = &shot.Rgb[(static_cast<size_t>(top + y) * shot.Width + left + x) * 3];
      if (std::abs(got[0] - want[0]) <= 8 && std::abs(got[1] - want[1]) <= 8 && std::abs(got[2] - want[2]) <= 8)
        ++matching;
    }
  }
  std::printf("%ld of %ld\n", matching, opaque);
  return opaque > 0 && matching * 100 >= opaque * 98 ? 0 : 1;
}
