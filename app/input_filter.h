// Which input ends the saver: a pointer more than 5 pixels from where it
// stood when the saver started, any key press or release, activation
// messages that come through the queue, and a left, right or middle button
// press. Everything else leaves it running.
#pragma once
#include "forms/messages.h"

namespace Drelmu {

constexpr int32_t kMouseSlack = 5;

bool EndsSaver(const Forms::TMsg& msg, Forms::TPoint cursorStart);

}  // namespace Drelmu
