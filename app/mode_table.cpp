// The choice of mode, apart from the forms it creates so the tests link it
// alone: only the first two characters count, in capitals, so "/s", "/S" and
// "/s:1234" all mean the saver, as Windows passes them in any of those forms.
#include "app/modes.h"

namespace Drelm {

std::string ModeSwitch(const std::string& firstArgument) {
  std::string s = firstArgument.substr(0, 2);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TMode ChooseMode(int paramCount, const std::string& firstArgument) {
  if (paramCount == 0) return TMode::Demo;
  std::string s = ModeSwitch(firstArgument);
  if (s == "/S") return TMode::Saver;
  if (s == "/C") return TMode::Configure;
  return TMode::None;
}

}  // namespace Drelm
