// One model read and sampled in a child process (fork), so that Assimp
// crashing, aborting or running out of memory on a damaged file ends the
// child alone: from-mesh then names the model as damaged and exits 1. The
// child inherits the reader (its importers set up once, in from-mesh) and
// sends back through a pipe only what the shape needs: its 360 points, the
// notes and the error. It writes no file, and it leaves by _exit, so nothing
// buffered in from-mesh's streams is written twice. Its address space is
// capped, so a file that claims gigabytes fails at once rather than taking
// the machine's memory, and so is its processor time, so a file that sends
// Assimp down a slow path (of the square of something the file holds) ends
// in seconds rather than hours; the limit reached is named in the message,
// the user's own where it is the tighter. A read that waits uses no
// processor time (a file on a server that stopped answering, one held under
// another program's lease), so the child also has ten times its processor
// time in real time, after which from-mesh ends it. It asks Linux to end it when
// from-mesh ends (PR_SET_PDEATHSIG), so a SIGTERM to drelm-shapes ends both,
// and from-mesh always waits for it, so none is left a zombie.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "tools/shapes/model_child.h"

namespace ShapesTool {

namespace {

// The address space a child may take beyond what it shares with from-mesh
// at the fork. Assimp holds a model in several forms at once (the file's
// own, its scene, the triangulated scene) and the sampler one more: OBJ,
// PLY and STL files of a million triangles peak at 4 to 7 times their
// size. 64 times the file's size leaves room for formats that compress
// their arrays (FBX), and the floor of 2 GiB for any small model and the
// files it names (a glTF's buffers, its textures); a file of kilobytes whose
// header claims gigabytes (a binary glTF's chunk, a buffer's length) then
// fails its allocation at once instead of filling the memory for a minute.
constexpr uint64_t kFloorBytes = uint64_t{2} << 30;
constexpr uint64_t kBytesPerFileByte = 64;

// The child's exit status when from-mesh ended before it could ask to end
// with it.
constexpr int kOrphaned = 3;

// The processor time a child may take: a floor for any model, and a second
// more for each 4 MiB of the file. The bench's model of a million triangles
// (19 MB) takes a third of a second of its 34; a file of 100 MB gets 55 s,
// where Assimp reads one of plain triangles in two.
constexpr uint64_t kFloorSeconds = 30;
constexpr uint64_t kFileBytesPerSecond = uint64_t{4} << 20;

// The real time a child may take, per second of processor time it may take:
// enough for a machine busy with other work to give it that processor time,
// short of waiting for ever.
constexpr uint64_t kRealPerProcessorSecond = 10;

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : uint64_t{size};
}

// The address space in use now, in bytes (Linux's /proc/self/statm), or 0
// when it cannot be told. The cap is set above it rather than absolute: under
// AddressSanitizer terabytes of shadow are reserved before main.
uint64_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  if (!(statm >> pages)) return 0;
  return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The limits one model is read within, worked out before the fork so that
// both sides know them: the child sets them, from-mesh names the one
// reached.
struct Limits {
  rlim_t AddressSpace = RLIM_INFINITY;  // the cap to set; infinity: none of ours
  uint64_t Budget = 0;                  // what that cap leaves the child beyond what it shares
  rlim_t UsersAddressSpace = RLIM_INFINITY;
  rlim_t CpuSeconds = RLIM_INFINITY, CpuHard = RLIM_INFINITY;
  uint64_t RealSeconds = 0;  // after which from-mesh ends the child
};

Limits LimitsFor(const std::string& path) {
  Limits limits;
  const uint64_t size = FileSize(path);
  rlimit user{};
  if (::getrlimit(RLIMIT_AS, &user) == 0) limits.UsersAddressSpace = user.rlim_cur;
  const uint64_t used = AddressSpaceInUse();
  if (used != 0) {
    limits.Budget = size > (UINT64_MAX - kFloorBytes) / kBytesPerFileByte ? UINT64_MAX
                                                                           : kFloorBytes + size * kBytesPerFileByte;
    const uint64_t want = used > UINT64_MAX - limits.Budget ? UINT64_MAX : used + limits.Budget;
    if (want < limits.UsersAddressSpace) limits.AddressSpace = static_cast<rlim_t>(want);
  }
  const uint64_t own_seconds = kFloorSeconds + size / kFileBytesPerSecond;
  uint64_t seconds = own_seconds;
  if (::getrlimit(RLIMIT_CPU, &user) == 0) {
    // A child's processor time counts from nothing, so the user's limit
    // holds there whole.
    limits.CpuSeconds = std::min<rlim_t>({own_seconds, user.rlim_cur, user.rlim_max});
    // A second more, and the system ends a child that went on regardless.
    limits.CpuHard = std::min<rlim_t>(limits.CpuSeconds + 1, user.rlim_max);
    seconds = limits.CpuSeconds;
  }
  limits.RealSeconds = std::max<uint64_t>(seconds, 1) * kRealPerProcessorSecond;
  return limits;
}

void SetLimits(const Limits& limits) {
  if (limits.AddressSpace != RLIM_INFINITY) {
    rlimit cap{};
    ::getrlimit(RLIMIT_AS, &cap);
    cap.rlim_cur = limits.AddressSpace;
    ::setrlimit(RLIMIT_AS, &cap);
  }
  if (limits.CpuSeconds != RLIM_INFINITY) {
    const rlimit cpu{limits.CpuSeconds, limits.CpuHard};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::signal(SIGXCPU, SIG_DFL);  // its end, even where from-mesh was started with it ignored
  }
}

std::string Mib(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Why a model failed for memory, naming the limit that was reached.
std::string NeedsMoreMemory(const Limits& limits) {
  if (limits.AddressSpace != RLIM_INFINITY)
    return "reading it needs more memory than the " + Mib(limits.Budget) + " from-mesh gives a model of its size";
  if (limits.UsersAddressSpace != RLIM_INFINITY)
    return "reading it needs more memory than the address-space limit of " + Mib(limits.UsersAddressSpace) +
           " (ulimit -v) allows";
  return "out of memory while reading it";
}

// The message the child sends: a flag, the shape's records when there is
// one, the error and the notes, each string as its length and its bytes.
void PutString(std::string& message, const std::string& text) {
  const uint32_t size = static_cast<uint32_t>(text.size());
  message.append(reinterpret_cast<const char*>(&size), sizeof size);
  message += text;
}

std::string Encode(const ModelShape& made) {
  std::string message(1, made.Shape ? '\1' : '\0');
  if (made.Shape) message.append(reinterpret_cast<const char*>(&*made.Shape), sizeof *made.Shape);
  PutString(message, made.Error);
  const uint32_t notes = static_cast<uint32_t>(made.Notes.size());
  message.append(reinterpret_cast<const char*>(&notes), sizeof notes);
  for (const std::string& note : made.Notes) PutString(message, note);
  return message;
}

class Decoder {
 public:
  explicit Decoder(const std::string& message) : message_(message) {}
  bool Take(void* to, size_t size) {
    if (message_.size() - at_ < size) return false;
    std::memcpy(to, message_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool TakeString(std::string& text) {
    uint32_t size = 0;
    if (!Take(&size, sizeof size) || message_.size() - at_ < size) return false;
    text.assign(message_, at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == message_.size(); }

 private:
  const std::string& message_;
  size_t at_ = 0;
};

// False unless the message is whole, exactly as Encode makes it.
bool Decode(const std::string& message, ModelShape& made) {
  Decoder in(message);
  char flag = 0;
  if (!in.Take(&flag, 1) || (flag != '\0' && flag != '\1')) return false;
  if (flag == '\1') {
    made.Shape.emplace();
    if (!in.Take(&*made.Shape, sizeof *made.Shape)) return false;
  }
  uint32_t notes = 0;
  if (!in.TakeString(made.Error) || !in.Take(&notes, sizeof notes)) return false;
  for (uint32_t k = 0; k < notes; ++k)
    if (!in.TakeString(made.Notes.emplace_back())) return false;
  return in.AtEnd();
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void RunChild(int fd, pid_t parent, ModelReader& reader, const std::string& path,
                           const Options& options, const Limits& limits) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kOrphaned);
  const rlimit no_core{0, 0};  // a crash on a damaged model is no fault of ours to keep
  ::setrlimit(RLIMIT_CORE, &no_core);
  SetLimits(limits);
  std::string message;
  try {
    try {
      message = Encode(ShapeOfModel(reader, path, options));
    } catch (const std::bad_alloc&) {
      ModelShape failed;
      failed.Error = NeedsMoreMemory(limits);
      message = Encode(failed);
    }
  } catch (...) {
    message.clear();  // no message: from-mesh calls the model damaged
  }
  ::_exit(WriteAll(fd, message) ? 0 : 1);
}

// Reads the child's message from fd until the child closes its end, or
// until its real time is over. False when the time ran out.
bool ReadMessage(int fd, std::string& message, const Limits& limits) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(limits.RealSeconds);
  char buffer[8192];
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (polled < 0 && errno != EINTR) return true;  // cannot wait: take what came
    if (polled <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return true;
    message.append(buffer, static_cast<size_t>(n));
  }
}

// Why the child gave no whole message, from how it ended and the processor
// time it took.
std::string HowItEnded(bool waited, int status, const rusage& used, const Limits& limits) {
  const uint64_t seconds = static_cast<uint64_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec);
  if (waited && WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && seconds >= limits.CpuSeconds)))
    return "reading it took more than " + std::to_string(limits.CpuSeconds) + " s of processor time";
  std::string how = "reading it ended before it was done";
  if (waited && WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = ::strsignal(sig);
    how = "reading it ended in " + (name ? std::string(name) : "signal " + std::to_string(sig));
  }
  if (waited && WIFEXITED(status)) how = "reading it ended with status " + std::to_string(WEXITSTATUS(status));
  return "is a damaged model (" + how + ")";
}

}  // namespace

ModelShape ShapeOfModelApart(ModelReader& reader, const std::string& path, const Options& options) {
  int ends[2];
  if (::pipe(ends) != 0) return ShapeOfModel(reader, path, options);  // no pipe: read here, as without processes
  const pid_t parent = ::getpid();
  const Limits limits = LimitsFor(path);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return ShapeOfModel(reader, path, options);
  }
  if (child == 0) {
    ::close(ends[0]);
    RunChild(ends[1], parent, reader, path, options, limits);
  }
  ::close(ends[1]);
  std::string message;
  const bool in_time = ReadMessage(ends[0], message, limits);
  ::close(ends[0]);
  if (!in_time) ::kill(child, SIGKILL);
  int status = 0;
  rusage used{};
  pid_t waited;
  do waited = ::wait4(child, &status, 0, &used);
  while (waited < 0 && errno == EINTR);
  ModelShape made;
  const bool ended_well = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if ((ended_well || waited < 0) && Decode(message, made)) return made;
  ModelShape failed;
  failed.Error = in_time ? HowItEnded(waited == child, status, used, limits)
                         : "reading it took more than " + std::to_string(limits.RealSeconds) + " s of real time";
  return failed;
}

}  // namespace ShapesTool
