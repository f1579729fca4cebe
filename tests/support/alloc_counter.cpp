// Replaces the global operator new and delete of the test binary that links
// it, so a test can show a loop allocates nothing; the counter is atomic, as
// other threads of the test binary may allocate while it counts. Every form
// is replaced (nothrow, aligned, sized): a form left to the library or to a
// sanitizer's own allocator would hand our delete a block that free() did
// not come from (GoogleTest's own code uses the nothrow new).
#include "tests/support/alloc_counter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_count{0};

void* Allocate(std::size_t size) noexcept {
  if (g_counting) ++g_count;
  return std::malloc(size ? size : 1);
}
// An aligned block within a larger one from malloc, whose address is kept
// just before it (Windows' C library has no aligned_alloc).
void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
  if (g_counting) ++g_count;
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  void* raw = std::malloc(size + a + sizeof(void*));
  if (!raw) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  void** block = reinterpret_cast<void**>((start + a - 1) / a * a);
  block[-1] = raw;
  return block;
}
void FreeAligned(void* p) noexcept {
  if (p) std::free(static_cast<void**>(p)[-1]);
}
void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}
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

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
