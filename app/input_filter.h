// Which input ends the saver: a pointer more than the slack
// (saver/pointer_slack.h) from where it stood when the saver started, any key
// press or release, activation messages that come through the queue, and a
// left, right or middle button press. Everything else leaves it running.
#pragma once
#include "forms/messages.h"

namespace Drelmu {

bool EndsSaver(const Forms::TMsg& msg, Forms::TPoint cursorStart);

}  // namespace Drelmu
