// Patrol points: the fast block loop against the plain one (100,000 tries
// on an empty grid and on one eligible block, map widths 40 and 300; the
// goal is the fast form at least ten times faster with equal results), and
// the business search on a city without legal businesses (goal under 2 ms
// a call).
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/law/patrol/points.hpp"
#include "sim/world/map.hpp"

namespace {

namespace pt = sim::law::patrol::point;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

sim::world::map::Map street_map(std::int32_t w, std::int32_t h) {
  sim::world::map::Map m;
  m.width = w;
  m.height = h;
  m.tiles.resize(static_cast<std::size_t>(25 * w * h));
  for (auto& t : m.tiles) t.flags28 = 1;
  m.pavement = {1, 1, 1, 1};
  return m;
}

BitGrid grid(std::uint32_t w, std::uint32_t h, bool one) {
  std::vector<std::uint8_t> bytes((w * h + 7) / 8, 0);
  if (one) bytes.back() = 1;  // the last block only
  return BitGrid{w, h, GridBytes(std::move(bytes))};
}

template <bool Fast>
void BM_PickPoint(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const std::int32_t h = w > 100 ? 2 : 32;
  const auto map = street_map(w, h);
  const auto g = grid(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), state.range(1) != 0);
  sim::core::rng::GameRng rng{12345};
  for (auto _ : state) {
    auto p = Fast ? pt::pick_point(map, rng, g, 100000) : pt::pick_point_plain(map, rng, g, 100000);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PickPoint<true>)->Args({40, 0})->Args({40, 1})->Args({300, 0})->Args({300, 1});
BENCHMARK(BM_PickPoint<false>)->Args({40, 0})->Args({40, 1})->Args({300, 0})->Args({300, 1});

void BM_NearBusinessWithoutBusinesses(benchmark::State& state) {
  const auto map = street_map(40, 32);
  sim::core::rng::GameRng rng{7};
  for (auto _ : state) benchmark::DoNotOptimize(pt::near_business(map, rng, 100, 80, 1200000));
}
BENCHMARK(BM_NearBusinessWithoutBusinesses)->Unit(benchmark::kMillisecond);

}  // namespace
