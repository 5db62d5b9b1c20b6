// The slab allocator against the system allocator: a working set of live
// blocks in which each step releases one block and allocates another, on
// one thread and on four.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "game/shell/slab_alloc.hpp"

namespace {

using game::shell::slab_alloc::Slab;

Slab& bench_slab() {
  static Slab s(std::size_t(8) << 30);
  return s;
}

constexpr std::size_t LIVE = 1024;

// Sizes of one run: a fixed size, or (size 0) a mix of 16 to 1024 bytes.
std::vector<std::size_t> sizes(std::size_t fixed, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::size_t> out(4096);
  for (auto& s : out) s = fixed ? fixed : 16 + rng() % 1009;
  return out;
}

template <class Alloc, class Free>
void churn(benchmark::State& state, Alloc alloc, Free release) {
  auto sz = sizes(std::size_t(state.range(0)), 7 + std::uint32_t(state.thread_index()));
  std::vector<void*> live(LIVE);
  std::vector<std::size_t> live_size(LIVE);
  for (std::size_t i = 0; i < LIVE; ++i) live[i] = alloc(live_size[i] = sz[i]);
  std::size_t k = 0;
  std::uint32_t pick = 12345;
  for (auto _ : state) {
    pick = pick * 1103515245u + 12345u;
    std::size_t i = (pick >> 8) % LIVE;
    release(live[i], live_size[i]);
    live_size[i] = sz[k++ & 4095];
    live[i] = alloc(live_size[i]);
    benchmark::DoNotOptimize(live[i]);
  }
  for (std::size_t i = 0; i < LIVE; ++i) release(live[i], live_size[i]);
  state.SetItemsProcessed(state.iterations());
}

void BM_Slab(benchmark::State& state) {
  Slab& s = bench_slab();
  churn(state, [&](std::size_t n) { return s.allocate(n, 8); }, [&](void* p, std::size_t n) { s.release(p, n, 8); });
}

void BM_System(benchmark::State& state) {
  churn(state, [](std::size_t n) { return std::malloc(n); }, [](void* p, std::size_t) { std::free(p); });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long n : {16, 64, 256, 1024, 2000, 0}) b->Arg(n);
}

}  // namespace

BENCHMARK(BM_Slab)->Apply(Sizes)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_System)->Apply(Sizes)->Threads(1)->Threads(4)->UseRealTime();
