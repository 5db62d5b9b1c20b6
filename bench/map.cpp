// The tile map of a synthetic 40 x 32 city: a full read of the saved city,
// the shared snapshot refreshed after one stamped block against a full
// rebuild, and the first set cell of a 200 x 160 grid whose only set cell
// lies in the far corner.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "sim/world/map.hpp"
#include "sim/support/map_fixtures.hpp"
#include "sim/map/map_size.hpp"
#include "sim/map/territory.hpp"
#include "synth/save.hpp"

namespace {

formats::save::game::GameState city() {
  auto s = synth::make_save({4, 40, 32, true, 7});
  if (!s) std::abort();
  return std::move(s->game);
}

void BM_FromGame(benchmark::State& state) {
  const auto g = city();
  for (auto _ : state) benchmark::DoNotOptimize(sim::world::map::Map::from_game(g));
}
BENCHMARK(BM_FromGame)->Unit(benchmark::kMicrosecond);

// One tile changed, then the snapshot asked for again (no other holder:
// updated in place).
void BM_SharedAfterOneStamp(benchmark::State& state) {
  auto g = city();
  sim::world::map::MapCache cache;
  std::mt19937 rng(1);
  sim::world::map::Map::from_game_shared(g, cache, nullptr);
  for (auto _ : state) {
    fx::map::stamp_random_tile(g, rng);
    benchmark::DoNotOptimize(sim::world::map::Map::from_game_shared(g, cache, nullptr));
  }
}
BENCHMARK(BM_SharedAfterOneStamp)->Unit(benchmark::kMicrosecond);

// What the cache does on a new block list: a full read and a new snapshot.
void BM_SharedFullRebuild(benchmark::State& state) {
  const auto g = city();
  for (auto _ : state) {
    std::optional<sim::world::map::CachedMap> slot;
    sim::world::map::Map::cached_update(g, slot);
    benchmark::DoNotOptimize(slot->map.get());
  }
}
BENCHMARK(BM_SharedFullRebuild)->Unit(benchmark::kMicrosecond);

void BM_RingFirstFarCorner(benchmark::State& state) {
  auto grid = sim::map::map_size::MapSize::tile_grid(40, 32);
  sim::map::territory::set_cell(grid, 199, 159);
  for (auto _ : state) benchmark::DoNotOptimize(sim::map::territory::ring_first(grid, 0, 0, 200, 160));
}
BENCHMARK(BM_RingFirstFarCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
