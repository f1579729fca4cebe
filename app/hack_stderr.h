// The hosts' modes write their lines to stderr, and so do the libraries
// under them (libwayland, EGL): a line must never hold the saver up. A
// stderr that is a pipe nobody reads, full, would block every write there
// for as long as the reader sleeps, and the saver with it, in the middle of
// its end. POSIX only (hack_stderr_posix.cpp).
#pragma once

namespace Drelm::Hack {

// Makes every later write to stderr return at once: a line that cannot be
// written whole at once is dropped, and a reader that went away is no
// signal. What the exit code says is unchanged.
void KeepStderrFromBlocking();

}  // namespace Drelm::Hack
