// The decision is made from the raw message alone, with no window-system
// call, so every queued message can be checked at no cost; the pointer is
// measured from its start, not its last place, so slow drifts add up.
#include "app/input_filter.h"

#include <cstdlib>

#include "saver/pointer_slack.h"

namespace Drelmu {

bool EndsSaver(const Forms::TMsg& msg, Forms::TPoint start) {
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      // The position as it comes, both halves unsigned, compared with the
      // start rather than the previous move, so small moves add up.
      auto lp = static_cast<uintptr_t>(msg.lParam);
      int64_t x = Forms::LowWord(lp), y = Forms::HighWord(lp);
      return std::llabs(x - start.X) > kPointerSlack || std::llabs(y - start.Y) > kPointerSlack;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace Drelmu
