// stderr made not to block (hack_stderr.h). O_NONBLOCK cannot simply be set
// on descriptor 2: the open file it names is shared with whoever started
// the saver (a shell, a session's log), whose writes would then fail. So a
// pipe or a terminal is opened anew through /proc/self/fd/2, an open file of
// this process alone, non-blocking, and put in descriptor 2's place: every
// writer of stderr, the libraries' too, then meets a full pipe with EAGAIN
// and drops its line. A line to a pipe up to PIPE_BUF bytes long is written
// whole or not at all, so none is cut. A regular file never waits for a
// reader, and a socket cannot be opened anew: those stay as they are.
// SIGPIPE is ignored, so that a reader gone is a dropped line too, not the
// saver's end by that signal.
#include "app/hack_stderr.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Drelm::Hack {

void KeepStderrFromBlocking() {
  ::signal(SIGPIPE, SIG_IGN);
  struct stat st {};
  if (::fstat(STDERR_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return;
  const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;  // no /proc, or a pipe with no reader left: no wait there either
  if (fd != STDERR_FILENO) {
    ::dup2(fd, STDERR_FILENO);  // without O_CLOEXEC, as descriptor 2 was
    ::close(fd);
  }
}

}  // namespace Drelm::Hack
