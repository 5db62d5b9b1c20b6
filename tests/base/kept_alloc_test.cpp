#include "base/kept_alloc.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

namespace {

using base::kept::give;
using base::kept::take;

#if defined(__SANITIZE_ADDRESS__) || defined(TOLVANE_FUZZ_BUILD)
constexpr bool KEEPS = false;
#else
constexpr bool KEEPS = true;
#endif

// A block given back comes out again for any size of its 16-byte class, and
// only for those; blocks too large or too strictly aligned are not kept.
TEST(KeptAlloc, BlocksComeBackForTheirOwnClassOnly) {
  if (!KEEPS) GTEST_SKIP() << "the sanitizer and fuzzing builds keep no blocks";
  struct Case {
    std::size_t bytes, align;
    bool kept;
    std::size_t again_bytes;
    bool same;
  };
  const Case cases[] = {
      {40, 8, true, 40, true},       {40, 8, true, 33, true},     {40, 8, true, 48, true},
      {40, 8, true, 49, false},      {480, 8, true, 480, true},   {1024, 16, true, 1017, true},
      {1025, 16, false, 0, false},   {64, 64, false, 0, false},  // too large, over-aligned
  };
  for (const auto& c : cases) {
    void* p = take(c.bytes, c.align);
    ASSERT_NE(p, nullptr);
    static_cast<unsigned char*>(p)[c.bytes - 1] = 1;  // the whole block is usable
    const std::size_t before = base::kept::kept_here();
    give(p, c.bytes, c.align);
    EXPECT_EQ(base::kept::kept_here() - before, c.kept ? 1u : 0u) << c.bytes << ", align " << c.align;
    if (!c.kept) continue;
    void* q = take(c.again_bytes, c.align);
    EXPECT_EQ(q == p, c.same) << c.bytes << " then " << c.again_bytes;
    give(q, c.again_bytes, c.align);
    if (!c.same) give(take(c.bytes, c.align), c.bytes, c.align);
  }
}

// At most KEEP blocks of a class stay kept; a block given back on another
// thread than its own is kept there, and freed with that thread.
TEST(KeptAlloc, KeepsABoundedNumberPerThread) {
  if (!KEEPS) GTEST_SKIP() << "the sanitizer and fuzzing builds keep no blocks";
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < base::kept::KEEP + 10; ++i) blocks.push_back(take(200, 8));
  const std::size_t before = base::kept::kept_here();  // none of this class left
  for (void* p : blocks) give(p, 200, 8);
  EXPECT_EQ(base::kept::kept_here() - before, base::kept::KEEP);

  void* mine = take(200, 8);
  std::size_t there = 0;
  std::thread([&] {
    give(mine, 200, 8);
    there = base::kept::kept_here();
  }).join();
  EXPECT_EQ(there, 1u);
}

// A deque through the allocator reuses its blocks once emptied and filled
// again: the same storage comes back.
TEST(KeptAlloc, DequeRefilledReusesItsBlocks) {
  if (!KEEPS) GTEST_SKIP() << "the sanitizer and fuzzing builds keep no blocks";
  std::deque<std::uint64_t, base::KeptAlloc<std::uint64_t>> d;
  for (int round = 0; round < 3; ++round) {
    for (std::uint64_t i = 0; i < 1000; ++i) d.push_back(i);
    EXPECT_EQ(d[999], 999u);
    while (!d.empty()) d.pop_front();
  }
  const std::size_t kept = base::kept::kept_here();
  for (std::uint64_t i = 0; i < 1000; ++i) d.push_back(i);
  EXPECT_LT(base::kept::kept_here(), kept);  // taken from the kept blocks
  d.clear();
  EXPECT_EQ(base::kept::kept_here(), kept);
}

}  // namespace
