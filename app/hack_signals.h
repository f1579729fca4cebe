// SIGTERM, SIGINT and SIGHUP in hack mode and the Wayland saver, where the
// host ends us with them and its log tells a hack ended by its signal from one that failed. Until there is
// something to tidy up, the signal ends the process at once from its handler
// (whatever call it interrupts: an open() of a named pipe blocks in the
// kernel and would be restarted). Once the drawing runs, the handler only
// raises a flag and wakes the loop, which tidies up and then ends by the same
// signal; should the tidy-up itself hang, a second signal or one second's
// alarm ends it all the same. POSIX only.
#pragma once

namespace Drelm::Hack {

// From now on SIGTERM, SIGINT and SIGHUP end the process by that signal at once.
void EndBySignals();
// From now on they set the flag and make WakeFd readable instead.
void TidyUpOnSignals();
// The signal that asked for the end, or 0.
int CaughtSignal();
// Readable once a signal has been caught; for poll().
int WakeFd();
// Ends the process by that signal (default disposition, raised).
[[noreturn]] void EndBySignal(int signal);

// From now on SIGUSR1 asks the saver to show itself (another copy handing
// over to it) rather than ending the process: it raises a flag and, once
// the saver's loop runs (WakeOnShowRequests), makes WakeFd readable too.
void AcceptShowRequests();
// The saver's loop waits now and looks at the flag at each turn: a show
// request wakes it. Before, a request only raises the flag, so that it
// cannot cut short the waits of the start (the connection's round trips,
// the idle watch's first answer), which take WakeFd's reading as the end.
void WakeOnShowRequests();
// True once for each time the flag was raised since the last call.
bool TakeShowRequest();

}  // namespace Drelm::Hack
