#include "base/pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

namespace pool = base::pool;

// Every item runs exactly once, on a slot below the thread count, and no
// slot runs two items at once.
TEST(Pool, EveryItemOnceOnItsSlots) {
  for (std::size_t items : {0, 1, 2, 7, 480, 10000}) {
    for (std::size_t threads : {0, 1, 2, 3, 8, 64}) {
      SCOPED_TRACE(testing::Message() << items << " items, " << threads << " threads");
      std::vector<std::atomic<int>> runs(items);
      std::vector<std::atomic<int>> busy(std::max<std::size_t>(threads, 1));
      std::atomic<bool> bad_slot{false}, overlap{false};
      const bool ok = pool::run(items, threads, [&](std::size_t slot, std::size_t item) {
        if (slot >= std::max<std::size_t>(threads, 1)) {
          bad_slot = true;
          return;
        }
        if (busy[slot].fetch_add(1) != 0) overlap = true;
        runs[item].fetch_add(1);
        busy[slot].fetch_sub(1);
      });
      EXPECT_TRUE(ok);
      EXPECT_FALSE(bad_slot);
      EXPECT_FALSE(overlap);
      for (std::size_t i = 0; i < items; ++i) ASSERT_EQ(runs[i].load(), 1) << "item " << i;
    }
  }
}

TEST(Pool, FailuresAndNestedJobs) {
  // An item that throws on a worker fails the job; the others still run.
  if (pool::workers() > 0) {
    std::atomic<int> done{0};
    std::atomic<bool> threw{false};
    const bool ok = pool::run(2000, 4, [&](std::size_t slot, std::size_t) {
      if (slot != 0 && !threw.exchange(true)) throw std::runtime_error("worker");
      done.fetch_add(1);
    });
    if (threw) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(done.load(), 1999);
    }
  }
  // An exception on the calling thread comes back out of run. (Workers may
  // take every item before the caller gets to one.)
  for (std::size_t threads : {1, 4}) {
    bool on_caller = false, thrown = false;
    try {
      pool::run(100, threads, [&](std::size_t slot, std::size_t) {
        if (slot == 0 && !on_caller) {
          on_caller = true;
          throw std::runtime_error("caller");
        }
      });
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, on_caller);
    if (threads == 1) {
      EXPECT_TRUE(thrown);
    }
  }
  // A job started from inside a job runs on its own thread, whole.
  std::atomic<int> inner{0};
  EXPECT_TRUE(pool::run(16, 4, [&](std::size_t, std::size_t) {
    EXPECT_TRUE(pool::run(10, 4, [&](std::size_t slot, std::size_t) {
      EXPECT_EQ(slot, 0u);
      inner.fetch_add(1);
    }));
  }));
  EXPECT_EQ(inner.load(), 160);
}

TEST(Pool, WorkersFollowTheHardware) {
  const std::size_t hw = pool::hardware_threads();
  EXPECT_LE(pool::workers(), 7u);
  if (hw >= 1) {
    EXPECT_LE(pool::workers(), hw - 1);
  }
}

}  // namespace
