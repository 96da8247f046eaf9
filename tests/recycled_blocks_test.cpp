#include "render/engine/recycled_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "compat/standard_library.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycling = false;  // AddressSanitizer must see every block released
#else
constexpr bool kRecycling = true;
#endif

// A block released is handed out again for the next request of its size, which is what
// spares the heap two requests per filled cell.
TEST(RecycledBlocks, ReleasedBlockServesTheNextRequestOfItsSize) {
  if (!kRecycling) GTEST_SKIP() << "blocks go straight to the heap under AddressSanitizer";
  void* first = TakeRecycledBlock(64);
  ReturnRecycledBlock(first, 64);
  void* again = TakeRecycledBlock(60);  // the same size class
  EXPECT_EQ(again, first);
  void* larger = TakeRecycledBlock(96);
  EXPECT_NE(larger, first);
  ReturnRecycledBlock(again, 60);
  ReturnRecycledBlock(larger, 96);
}

// Blocks in use never share memory, whatever their size and however often they come back,
// and blocks released on another thread are fit for use there.
TEST(RecycledBlocks, BlocksInUseNeverOverlap) {
  const std::size_t sizes[] = {8, 16, 17, 48, 64, 100, 128, 129, 4096};
  for (int round = 0; round < 3; ++round) {
    std::vector<std::pair<unsigned char*, std::size_t>> held;
    for (int i = 0; i < 300; ++i) {
      const std::size_t size = sizes[static_cast<std::size_t>(i) % std::size(sizes)];
      auto* block = static_cast<unsigned char*>(TakeRecycledBlock(size));
      std::memset(block, i & 0xFF, size);
      held.emplace_back(block, size);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      const auto [block, size] = held[i];
      for (std::size_t b = 0; b < size; ++b) ASSERT_EQ(block[b], i & 0xFF) << "block " << i;
    }
    if constexpr (!compat::kThreads) {  // the web edition: no other thread to return them
      for (const auto& [block, size] : held) ReturnRecycledBlock(block, size);
      continue;
    }
    std::thread other([&held] {
      for (const auto& [block, size] : held) ReturnRecycledBlock(block, size);
      void* fresh = TakeRecycledBlock(64);
      std::memset(fresh, 0, 64);
      ReturnRecycledBlock(fresh, 64);
    });
    other.join();
  }
}

}  // namespace
