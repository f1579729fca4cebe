// Replaces the global operator new and delete of the test binary that links
// it, so a test can show a loop allocates nothing; the counter is atomic, as
// other threads of the test binary may allocate while it counts.
#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_count{0};
}  // namespace

namespace AllocCounter {
void Start() {
  g_count = 0;
  g_counting = true;
}
size_t Stop() {
  g_counting = false;
  return g_count;
}
}  // namespace AllocCounter

void* operator new(std::size_t size) {
  if (g_counting) ++g_count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
