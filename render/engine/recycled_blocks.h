#pragma once

#include <cstddef>
#include <new>

// Memory for the engine's objects. A conversion makes and releases two objects for every
// cell it fills (a range and its interior), nearly a million for one picture; taking each
// from the general heap and giving it back costs more than the rest of the request. Blocks
// released here are kept, a bounded number per size and per thread, and handed out again,
// so a run of requests reuses the same few blocks. Larger blocks, and every block in a
// build under AddressSanitizer (which must see each use after release), go to the heap.
// TakeRecycledBlock and ReturnRecycledBlock, at the end, are what the objects call.

#if defined(__SANITIZE_ADDRESS__)
#define TESSARIN_RECYCLE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIN_RECYCLE_BLOCKS 0
#endif
#endif
#ifndef TESSARIN_RECYCLE_BLOCKS
#define TESSARIN_RECYCLE_BLOCKS 1
#endif

namespace recycled_blocks {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kSizeClasses = 8;  // blocks of 16, 32, ... 128 bytes
// Enough for every object a request sequence holds at once, and little memory (at most
// 128 kB a thread) when a burst of objects is released together.
inline constexpr unsigned kMostKeptPerClass = 128;

// A kept block holds the link to the next kept block of its size.
struct KeptBlock {
  KeptBlock* next;
};

// One store per thread: objects live on the thread that made them, and a block another
// thread releases simply joins that thread's store. Plain data, so it is never destroyed
// and reaching it costs no check; the blocks go back to the heap when the thread ends,
// after which the store is closed and passes everything straight to the heap.
struct KeptBlocks {
  KeptBlock* first[kSizeClasses];
  unsigned count[kSizeClasses];
  bool closed;
};
extern constinit thread_local KeptBlocks kept;

constexpr bool Recycled(std::size_t size) {
  return TESSARIN_RECYCLE_BLOCKS && size != 0 && size <= kSizeClasses * kGranule;
}
constexpr std::size_t SizeClassOf(std::size_t size) { return (size - 1) / kGranule; }

// The ways to and from the heap, when no block of the size is kept or no more may be.
void* TakeFromHeap(std::size_t size);
void ReturnToHeap(void* block) noexcept;

}  // namespace recycled_blocks

// Both run for every object of every request, so taking a kept block and keeping a
// returned one are inline; the heap is reached out of line.
inline void* TakeRecycledBlock(std::size_t size) {
  using namespace recycled_blocks;
  if (!Recycled(size)) return TakeFromHeap(size);
  const std::size_t sizeClass = SizeClassOf(size);
  KeptBlock* block = kept.first[sizeClass];
  if (block == nullptr) return TakeFromHeap(size);
  kept.first[sizeClass] = block->next;
  --kept.count[sizeClass];
  return block;
}

inline void ReturnRecycledBlock(void* block, std::size_t size) noexcept {
  using namespace recycled_blocks;
  if (block == nullptr) return;
  const std::size_t sizeClass = SizeClassOf(size);
  if (!Recycled(size) || kept.closed || kept.count[sizeClass] == kMostKeptPerClass) {
    ReturnToHeap(block);
    return;
  }
  kept.first[sizeClass] = new (block) KeptBlock{kept.first[sizeClass]};
  ++kept.count[sizeClass];
}
