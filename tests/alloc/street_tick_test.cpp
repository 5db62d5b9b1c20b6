// Heap allocations of the street tick once a week is under way: this
// program replaces operator new with one that counts its calls while a
// count is open. The sanitizer build keeps the sanitizer's own operator new
// (it follows every block), so there the count is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/lifecycle/load.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define TOLVANE_COUNTS_NEW 0
#else
#define TOLVANE_COUNTS_NEW 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> calls{0};

}  // namespace

#if TOLVANE_COUNTS_NEW
namespace {

[[gnu::noinline]] void* take(std::size_t n, std::size_t align) noexcept {
  if (counting.load(std::memory_order_relaxed)) calls.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return std::malloc(n);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}

// Out of line, so that the compiler does not pair an inlined delete's free
// with a new it sees.
[[gnu::noinline]] void drop(void* p) noexcept { std::free(p); }

void* must(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t n) { return must(take(n, 0)); }
void* operator new[](std::size_t n) { return must(take(n, 0)); }
void* operator new(std::size_t n, std::align_val_t a) { return must(take(n, std::size_t(a))); }
void* operator new[](std::size_t n, std::align_val_t a) { return must(take(n, std::size_t(a))); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return take(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return take(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return take(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return take(n, std::size_t(a));
}
void operator delete(void* p) noexcept { drop(p); }
void operator delete[](void* p) noexcept { drop(p); }
void operator delete(void* p, std::size_t) noexcept { drop(p); }
void operator delete[](void* p, std::size_t) noexcept { drop(p); }
void operator delete(void* p, std::align_val_t) noexcept { drop(p); }
void operator delete[](void* p, std::align_val_t) noexcept { drop(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { drop(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { drop(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { drop(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { drop(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { drop(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { drop(p); }
#endif

namespace {

// The calls to operator new while `body` runs.
template <class F>
std::uint64_t count_news(F&& body) {
  calls = 0;
  counting = true;
  body();
  counting = false;
  return calls;
}

constexpr int WARM_UP = 200;
constexpr int TICKS = 1000;

TEST(StreetTickAllocations, NoneAfterTheFirstTicks) {
  if (!TOLVANE_COUNTS_NEW) GTEST_SKIP() << "the sanitizer build keeps its own operator new";
  // The count sees what it should: a vector and its buffer.
  std::vector<int>* volatile v = nullptr;
  EXPECT_EQ(count_news([&] { v = new std::vector<int>(10); }), 2u);
  delete v;

  for (const std::string_view city : {"bare-40x32.sav", "street-40x32.sav"}) {
    const auto* m = synth::manifest_of(city);
    ASSERT_TRUE(m) << city;
    auto save = synth::make_city(m->spec);
    ASSERT_TRUE(save) << city;
    auto w = sim::lifecycle::from_save(std::move(*save), {});
    ASSERT_TRUE(w) << city;
    auto t = sim::people::TickState::make(*w);
    auto tick = [&] {
      if (sim::tick::run::run_tick(*w, t).week_over()) t.clock.start_week(w->speed);
    };
    for (int i = 0; i < WARM_UP; ++i) tick();
    EXPECT_EQ(count_news([&] {
                for (int i = 0; i < TICKS; ++i) tick();
              }),
              0u)
        << city << ": allocations in " << TICKS << " ticks after " << WARM_UP;
  }
}

}  // namespace
