#include "base/pool.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "base/build.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace base::pool {

namespace {

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

constexpr std::size_t MAX_WORKERS = 8 - 1;
constexpr std::size_t SLOTS = MAX_WORKERS + 1;
// How long a worker looks for the next job before it sleeps, and how many
// pauses the caller waits for the workers before it sleeps: short, since on
// a busy machine every moment spent spinning is taken from another process
// (a frame's jobs come close enough together for this to catch them).
constexpr auto SPIN = std::chrono::microseconds(5);
constexpr int CALLER_SPINS = 200;

// The job state word: how many workers may join, how many took a slot, how
// many are still at work, and whether the caller has closed the job.
constexpr std::uint32_t FIELD = 8;
constexpr std::uint32_t MASK = (1u << FIELD) - 1;
constexpr std::uint32_t TAKEN = 1u << FIELD;
constexpr std::uint32_t ACTIVE = 1u << (2 * FIELD);
constexpr std::uint32_t CLOSED = 1u << (3 * FIELD);
inline std::uint32_t limit_of(std::uint32_t s) { return s & MASK; }
inline std::uint32_t taken_of(std::uint32_t s) { return (s >> FIELD) & MASK; }
inline std::uint32_t active_of(std::uint32_t s) { return (s >> (2 * FIELD)) & MASK; }

// Items [lo, hi) not yet claimed by a slot, lo in the low half.
inline std::uint64_t range(std::uint32_t lo, std::uint32_t hi) {
  return static_cast<std::uint64_t>(hi) << 32 | lo;
}
inline std::uint32_t lo_of(std::uint64_t r) { return static_cast<std::uint32_t>(r); }
inline std::uint32_t hi_of(std::uint64_t r) { return static_cast<std::uint32_t>(r >> 32); }

struct alignas(64) Slot {
  std::atomic<std::uint64_t> items{0};
};

struct Job {
  detail::ItemFn fn = nullptr;
  void* context = nullptr;
  std::atomic<bool> failed{false};
};

struct Pool {
  std::atomic<bool> busy{false};
  alignas(64) std::atomic<std::uint32_t> epoch{0};
  std::atomic<std::uint32_t> sleepers{0};
  alignas(64) std::atomic<std::uint32_t> state{CLOSED};
  Job* job = nullptr;  // published by the release store of `state`
  Slot slots[SLOTS];
  std::size_t count = 0;

  bool claim(std::size_t slot, std::uint32_t& item) {
    std::atomic<std::uint64_t>& own = slots[slot].items;
    std::uint64_t r = own.load(std::memory_order_relaxed);
    while (lo_of(r) < hi_of(r)) {
      if (own.compare_exchange_weak(r, range(lo_of(r) + 1, hi_of(r)), std::memory_order_relaxed)) {
        item = lo_of(r);
        return true;
      }
    }
    return false;
  }

  // Moves the back half of the longest list left to `slot`'s own list.
  bool steal(std::size_t slot, std::size_t participants) {
    for (;;) {
      std::size_t victim = SLOTS;
      std::uint64_t seen = 0;
      std::uint32_t longest = 0;
      for (std::size_t i = 0; i < participants; ++i) {
        const std::uint64_t r = slots[i].items.load(std::memory_order_relaxed);
        if (lo_of(r) < hi_of(r) && hi_of(r) - lo_of(r) > longest) {
          longest = hi_of(r) - lo_of(r);
          victim = i;
          seen = r;
        }
      }
      if (victim == SLOTS) return false;
      const std::uint32_t mid = hi_of(seen) - (longest + 1) / 2;
      if (slots[victim].items.compare_exchange_strong(seen, range(lo_of(seen), mid),
                                                      std::memory_order_relaxed)) {
        slots[slot].items.store(range(mid, hi_of(seen)), std::memory_order_relaxed);
        return true;
      }
    }
  }

  void work(Job& j, std::size_t slot, std::size_t participants, bool caller) {
    for (;;) {
      std::uint32_t item;
      while (claim(slot, item)) {
        if (caller) {
          j.fn(j.context, slot, item);
          continue;
        }
        try {
          j.fn(j.context, slot, item);
        } catch (...) {
          j.failed.store(true, std::memory_order_relaxed);
        }
      }
      if (!steal(slot, participants)) return;
    }
  }

  // A worker joins the open job, if it still wants one.
  void join() {
    std::uint32_t s = state.load(std::memory_order_acquire);
    do {
      if ((s & CLOSED) || taken_of(s) >= limit_of(s)) return;
    } while (!state.compare_exchange_weak(s, s + TAKEN + ACTIVE, std::memory_order_acquire,
                                          std::memory_order_acquire));
    Job& j = *job;
    work(j, taken_of(s) + 1, limit_of(s) + 1, false);
    const std::uint32_t after = state.fetch_sub(ACTIVE, std::memory_order_release) - ACTIVE;
    if ((after & CLOSED) && active_of(after) == 0) state.notify_all();
  }

  [[noreturn]] void loop() {
    std::uint32_t seen = epoch.load(std::memory_order_acquire);
    for (;;) {
      auto until = std::chrono::steady_clock::now() + SPIN;
      for (unsigned i = 1;; ++i) {
        const std::uint32_t e = epoch.load(std::memory_order_acquire);
        if (e != seen) {
          seen = e;
          join();
          until = std::chrono::steady_clock::now() + SPIN;
          continue;
        }
        if (i % 64 != 0 || std::chrono::steady_clock::now() < until) {
          pause();
          continue;
        }
        sleepers.fetch_add(1);
        epoch.wait(seen);
        sleepers.fetch_sub(1);
      }
    }
  }
};

std::atomic<std::size_t>& fuzz_wanted() {
  static std::atomic<std::size_t> n{0};
  return n;
}

Pool& pool() {
  // Never destroyed: sleeping workers may outlive static destruction.
  static Pool* const POOL = [] {
    auto* p = new Pool;
    const std::size_t wanted = FUZZ_BUILD ? std::min<std::size_t>(fuzz_wanted().load(), MAX_WORKERS)
                                          : std::clamp<std::size_t>(hardware_threads(), 1, MAX_WORKERS + 1) - 1;
    for (std::size_t i = 0; i < wanted; ++i) {
      try {
        std::thread([p] { p->loop(); }).detach();
        ++p->count;
      } catch (const std::system_error&) {
        break;  // jobs share out over the workers that did start
      }
    }
    return p;
  }();
  return *POOL;
}

}  // namespace

std::size_t hardware_threads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  return std::thread::hardware_concurrency();
}

std::size_t workers() { return pool().count; }

void fuzz_workers(std::size_t n) {
  if constexpr (FUZZ_BUILD) fuzz_wanted().store(n);
}

bool detail::run(std::size_t items, std::size_t threads, ItemFn fn, void* context) {
  Pool* p = threads > 1 && items > 1 ? &pool() : nullptr;
  const std::size_t helpers = p ? std::min({threads - 1, p->count, items - 1}) : 0;
  if (helpers == 0 || items > std::numeric_limits<std::uint32_t>::max() ||
      p->busy.exchange(true, std::memory_order_acquire)) {
    for (std::size_t i = 0; i < items; ++i) fn(context, 0, i);
    return true;
  }

  Job job;
  job.fn = fn;
  job.context = context;
  p->slots[0].items.store(range(0, static_cast<std::uint32_t>(items)), std::memory_order_relaxed);
  for (std::size_t i = 1; i <= helpers; ++i) p->slots[i].items.store(0, std::memory_order_relaxed);
  p->job = &job;
  p->state.store(static_cast<std::uint32_t>(helpers), std::memory_order_release);
  p->epoch.fetch_add(1);
  if (p->sleepers.load() != 0) p->epoch.notify_all();

  std::exception_ptr thrown;
  try {
    p->work(job, 0, helpers + 1, true);
  } catch (...) {
    thrown = std::current_exception();
  }
  std::uint32_t s = p->state.fetch_or(CLOSED, std::memory_order_acq_rel) | CLOSED;
  for (int spin = 0; active_of(s) != 0; ++spin) {
    if (spin < CALLER_SPINS) {
      pause();
    } else {
      p->state.wait(s, std::memory_order_acquire);
    }
    s = p->state.load(std::memory_order_acquire);
  }
  p->job = nullptr;
  p->busy.store(false, std::memory_order_release);
  if (thrown) std::rethrow_exception(thrown);
  return !job.failed.load(std::memory_order_relaxed);
}

}  // namespace base::pool
