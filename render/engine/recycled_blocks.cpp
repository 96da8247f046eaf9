#include "render/engine/recycled_blocks.h"

namespace recycled_blocks {

constinit thread_local KeptBlocks kept{};

namespace {

constexpr std::size_t BlockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

struct ReleaseAtThreadEnd {
  ~ReleaseAtThreadEnd() {
    kept.closed = true;
    for (std::size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
      while (KeptBlock* block = kept.first[sizeClass]) {
        kept.first[sizeClass] = block->next;
        ::operator delete(block);
      }
      kept.count[sizeClass] = 0;
    }
  }
};

// Called whenever a block comes from the heap, so that the thread's blocks are released
// when it ends (the first call arranges that).
void ReleaseWhenTheThreadEnds() {
  thread_local ReleaseAtThreadEnd release;
  static_cast<void>(release);
}

}  // namespace

// A block that may be recycled is taken whole for its size class, so that it can serve
// any later request of that class.
void* TakeFromHeap(std::size_t size) {
  if (!Recycled(size)) return ::operator new(size);
  if (!kept.closed) ReleaseWhenTheThreadEnds();
  return ::operator new(BlockSize(SizeClassOf(size)));
}

void ReturnToHeap(void* block) noexcept { ::operator delete(block); }

}  // namespace recycled_blocks
