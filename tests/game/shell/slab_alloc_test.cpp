/*
 * Checks an allocator that serves small blocks from one reserved address range and passes the rest
 * to the system allocator. A block goes to the slab when it has at most 1024 bytes and an
 * alignment of at most 16; its size then picks one of 64 classes, 16 bytes apart. Each class hands
 * its released blocks out again from its own free list. Release and resize tell the two kinds of
 * block apart by address, which is why the tests keep asking owns and class_at.
 */
#include "game/shell/slab_alloc.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using game::shell::slab_alloc::Slab;
using game::shell::slab_alloc::class_of;

constexpr std::size_t MiB = std::size_t(1) << 20;

bool aligned(const void* p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

TEST(SlabAlloc, SizesToClasses) {
  // The class is (size - 1) / 16, with size 0 treated as 1: 17 gives 16 / 16 = 1 and 1024 gives
  // 1023 / 16 = 63, the last class.
  struct Case {
    std::size_t size, cls;
  } cases[] = {{0, 0}, {1, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {1023, 63}, {1024, 63}};
  for (const Case& c : cases) EXPECT_EQ(class_of(c.size), c.cls) << c.size;
  Slab s(64 * MiB);
  ASSERT_TRUE(s.reserved());
  struct Route {
    std::size_t size, align;
    bool slab;
  } routes[] = {{0, 1, true}, {1024, 16, true}, {1025, 16, false}, {16, 32, false}, {2000, 8, false}};
  // Both limits are tried from each side: 1025 bytes is too large, and 16 bytes aligned to 32 is
  // small enough but aligned too strictly, so both come from the system.
  for (const Route& r : routes) {
    void* p = s.allocate(r.size, r.align);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s.owns(p), r.slab) << r.size << "/" << r.align;
    EXPECT_TRUE(aligned(p, r.align));
    s.release(p, r.size, r.align);
  }
  void* zero = s.allocate(0, 1);
  EXPECT_EQ(s.class_at(zero), 0u);
  s.release(zero, 0, 1);
}

// 33, 40 and 48 bytes all fall in class 2, so these requests share one list: b, released last,
// comes back first.
TEST(SlabAlloc, FreeListsAreLastInFirstOut) {
  Slab s(64 * MiB);
  void* a = s.allocate(40, 8);
  void* b = s.allocate(48, 8);
  s.release(a, 40, 8);
  s.release(b, 48, 8);
  EXPECT_EQ(s.allocate(33, 8), b);
  EXPECT_EQ(s.allocate(48, 16), a);
  // A release without a size, or with a wrong one, goes to the block's own
  // class: the class comes from the address.
  void* c = s.allocate(100, 8);
  s.release(c);
  EXPECT_EQ(s.allocate(100, 8), c);
  // 100 bytes is class 6 (99 / 16). The claimed 16 bytes would mean class 0, where the next small
  // request would receive c; instead c waits for a request of its own class, such as 112 bytes.
  s.release(c, 16, 8);
  EXPECT_EQ(s.allocate(16, 8) == c, false);
  EXPECT_EQ(s.allocate(112, 8), c);
}

TEST(SlabAlloc, ResizeKeepsOrMovesBetweenClasses) {
  Slab s(64 * MiB);
  auto* p = static_cast<char*>(s.allocate(20, 8));
  std::memset(p, 'a', 20);
  // 20 and 30 bytes are both class 1, so the block already has room and stays in place.
  EXPECT_EQ(s.resize(p, 20, 8, 30), p);
  auto* q = static_cast<char*>(s.resize(p, 30, 8, 40));
  ASSERT_NE(q, p);
  EXPECT_EQ(s.class_at(q), 2u);  // the 48-byte class
  EXPECT_EQ(std::string(q, 20), std::string(20, 'a'));
  EXPECT_EQ(s.allocate(30, 8), p);  // the old block went back to its list

  auto* big = static_cast<char*>(s.allocate(2000, 8));
  std::memset(big, 'b', 2000);
  // From here the block crosses from the system to the slab, back again, and then grows within the
  // system. On each way the contents must survive up to the smaller of the two sizes.
  auto* shrunk = static_cast<char*>(s.resize(big, 2000, 8, 100));
  ASSERT_TRUE(s.owns(shrunk));
  EXPECT_EQ(std::string(shrunk, 100), std::string(100, 'b'));
  auto* grown = static_cast<char*>(s.resize(shrunk, 100, 8, 5000));
  ASSERT_FALSE(s.owns(grown));
  EXPECT_EQ(std::string(grown, 100), std::string(100, 'b'));
  auto* wide = static_cast<char*>(s.resize(grown, 5000, 8, 9000));
  EXPECT_EQ(std::string(wide, 100), std::string(100, 'b'));
  s.release(wide, 9000, 8);

  // 100 bytes would fit a class, but alignment 64 sends the block to the system. A resize must
  // keep that alignment, which a plain realloc does not promise.
  auto* al = static_cast<char*>(s.allocate(100, 64));
  ASSERT_TRUE(aligned(al, 64));
  std::memset(al, 'c', 100);
  auto* al2 = static_cast<char*>(s.resize(al, 100, 64, 3000));
  ASSERT_TRUE(aligned(al2, 64));
  EXPECT_EQ(std::string(al2, 100), std::string(100, 'c'));
  s.release(al2, 3000, 64);
}

TEST(SlabAlloc, ZeroedBlocksAreZeroEvenWhenRecycled) {
  Slab s(64 * MiB);
  auto* p = static_cast<unsigned char*>(s.allocate(64, 16));
  std::memset(p, 0xAB, 64);
  s.release(p, 64, 16);
  auto* z = static_cast<unsigned char*>(s.allocate_zeroed(64, 16));
  // The block must be the one just filled with 0xAB. Fresh memory could be zero by itself and
  // would prove nothing about the clearing.
  ASSERT_EQ(z, p);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(z[i], 0) << i;
  auto* big = static_cast<unsigned char*>(s.allocate_zeroed(4096, 64));
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(big[i], 0) << i;
  s.release(z, 64, 16);
  s.release(big, 4096, 64);
}

// Each class takes a chunk of its own, so the 16-byte and 32-byte classes use up both chunks and
// the 48-byte class gets none. A small request then fails with null and does not turn to the
// system.
TEST(SlabAlloc, WhenNoChunkIsLeftAllocationFailsAndTheLockIsFree) {
  Slab s(2 * game::shell::slab_alloc::CHUNK);
  void* a = s.allocate(16, 8);
  void* b = s.allocate(32, 8);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(s.allocate(48, 8), nullptr);
  EXPECT_EQ(s.allocate_zeroed(48, 8), nullptr);
  void* c = s.resize(a, 16, 8, 48);
  EXPECT_EQ(c, nullptr);  // the old block stays valid
  // Class 0 still has free blocks in its chunk, so only a new class is refused.
  EXPECT_NE(s.allocate(16, 8), nullptr);  // would spin for ever with the lock held
  EXPECT_EQ(s.chunks_used(), 2u);
  void* large = s.allocate(5000, 8);  // the system still serves large blocks
  EXPECT_NE(large, nullptr);
  s.release(large, 5000, 8);
}

TEST(SlabAlloc, WithoutAReservationEverythingGoesToTheSystem) {
  Slab s(0);
  EXPECT_FALSE(s.reserved());
  void* p = s.allocate(16, 8);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(s.owns(p));
  p = s.resize(p, 16, 8, 32);
  // No size is given, so the address alone must show that this block belongs to the system.
  s.release(p);
  p = s.allocate_zeroed(0, 1);
  s.release(p, 0, 1);
}

// Random allocations, resizes and releases on four threads at once, each
// block's bytes compared with a copy kept by the system allocator.
TEST(SlabAlloc, AgreesWithTheSystemAllocatorUnderRandomUse) {
  Slab s(256 * MiB);
  // Threads count their failures and leave the expectations to the main thread. Each has its own
  // counter, random generator and blocks, so the slab is the only thing they share.
  auto worker = [&](std::uint32_t seed, int* failures) {
    std::mt19937 rng(seed);
    struct Live {
      unsigned char* p;
      std::size_t size, align;
      std::vector<unsigned char> copy;
    };
    std::vector<Live> live;
    auto fill = [&](Live& b, std::size_t from) {
      for (std::size_t i = from; i < b.size; ++i) b.p[i] = b.copy[i] = static_cast<unsigned char>(rng());
    };
    auto check = [&](const Live& b) {
      // An empty vector's data() may be null, which memcmp must not be given even for length 0.
      if (b.size && std::memcmp(b.p, b.copy.data(), b.size) != 0) ++*failures;
      if (!aligned(b.p, b.align)) ++*failures;
    };
    for (int step = 0; step < 20000; ++step) {
      int op = int(rng() % 10);
      if (op < 4 || live.empty()) {
        // Sizes run from 0 to 2048 and alignments from 1 to 64, so blocks fall on both sides of
        // the slab's limits.
        std::size_t size = rng() % 2049, align = std::size_t(1) << (rng() % 7);
        auto* p = static_cast<unsigned char*>(s.allocate(size, align));
        if (!p) { ++*failures; continue; }
        Live b{p, size, align, std::vector<unsigned char>(size)};
        fill(b, 0);
        live.push_back(std::move(b));
      } else if (op < 7) {
        std::size_t i = rng() % live.size();
        check(live[i]);
        if (rng() % 2) s.release(live[i].p, live[i].size, live[i].align);
        else s.release(live[i].p);
        // The last entry fills the gap, which avoids shifting the rest; the order of live blocks
        // does not matter.
        live[i] = std::move(live.back());
        live.pop_back();
      } else {
        Live& b = live[rng() % live.size()];
        check(b);
        std::size_t n = rng() % 2049;
        auto* q = static_cast<unsigned char*>(s.resize(b.p, b.size, b.align, n));
        // After a failed resize the old block is still valid, so the entry stays unchanged in the
        // list.
        if (!q) { ++*failures; continue; }
        b.p = q;
        std::size_t old = b.size;
        b.size = n;
        b.copy.resize(n);
        // Only the bytes common to both sizes are defined. Those gained by growing are filled
        // afterwards, in the block and its copy alike.
        if (std::memcmp(b.p, b.copy.data(), std::min(old, n)) != 0) ++*failures;
        if (n > old) fill(b, old);
      }
    }
    for (Live& b : live) {
      check(b);
      s.release(b.p, b.size, b.align);
    }
  };
  int failures[4] = {};
  std::vector<std::thread> threads;
  for (std::uint32_t t = 0; t < 4; ++t) threads.emplace_back(worker, 1234 + t, &failures[t]);
  // The counters may be read only after every thread has been joined.
  for (auto& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SlabAlloc, ReleasedBlocksArePoisonedForTheSanitizer) {
  Slab s(64 * MiB);
  // volatile keeps the compiler from dropping the write below, whose result nothing reads.
  auto* p = static_cast<volatile char*>(s.allocate(64, 16));
  s.release(const_cast<char*>(p), 64, 16);
  EXPECT_DEATH(p[32] = 1, "use-after-poison");
}
#endif

}  // namespace
