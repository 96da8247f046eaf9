#include "tests/support/counted_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

constexpr long kNotArmed = -1;

std::atomic<long> allocationsBeforeFailure{kNotArmed};
std::atomic<bool> failed{false};
std::atomic<bool> failedOnAnotherThread{false};
std::atomic<std::size_t> bytesAskedFor{0};
std::thread::id armingThread;
thread_local int exposedScopes = 0;

// Whether this allocation is the one armed to fail.
bool ShouldFail() {
  long left = allocationsBeforeFailure.load();
  if (left == kNotArmed || (exposedScopes == 0 && std::this_thread::get_id() == armingThread)) return false;
  while (left != kNotArmed) {
    if (allocationsBeforeFailure.compare_exchange_weak(left, left == 0 ? kNotArmed : left - 1)) {
      if (left != 0) return false;
      failedOnAnotherThread = std::this_thread::get_id() != armingThread;
      failed = true;
      return true;
    }
  }
  return false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  bytesAskedFor.fetch_add(size, std::memory_order_relaxed);
  if (ShouldFail()) return nullptr;
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* memory = Allocate(size, alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace counted_allocations {

void FailAfter(long count) {
  failed = false;
  failedOnAnotherThread = false;
  armingThread = std::this_thread::get_id();
  allocationsBeforeFailure = count;
}
void Disarm() { allocationsBeforeFailure = kNotArmed; }
bool FailureHappened() { return failed; }
bool FailureHappenedOnAnotherThread() { return failedOnAnotherThread; }
ExposedToFailure::ExposedToFailure() { ++exposedScopes; }
ExposedToFailure::~ExposedToFailure() { --exposedScopes; }
void StartCounting() { bytesAskedFor = 0; }
std::size_t BytesAskedFor() { return bytesAskedFor; }

}  // namespace counted_allocations

// The replaced allocation functions; each delete form pairs with a new form above.
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
