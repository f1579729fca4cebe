// One Wayland saver per session, as on Windows, where a second /s finds the
// first's window and leaves it the screen. Two copies (an --idle in the
// session's start-up and a swayidle line, or two logins of one session)
// would each put an exclusive overlay on every output, which share the
// keyboard: a key ends one and the other stays over the outputs. So the
// first copy of a session holds it, and a second hands over: it asks the
// first to show at once (a key binding that starts the saver then still
// starts it, where the first waits for idleness) and ends with 0.
#pragma once

namespace Drelm {

// True when another saver holds this session (XDG_RUNTIME_DIR and the
// display WAYLAND_DISPLAY names) and has been asked to show: this copy is to
// end with 0. Otherwise this copy holds the session until it ends, and from
// now on another's request shows it (Hack::TakeShowRequest). A connection
// WAYLAND_SOCKET hands over names no display, and is held by no one.
bool HandOverToTheSessionsSaver();

}  // namespace Drelm
