// The buildings' weekly paths: the block-tiles pass on full-40x32 with 50
// destroyed buildings (goal under 3 ms) and on full-80x64 (goal under
// 12 ms), the legal week over every tile of full-40x32 (goal under 2 ms),
// and the net worth of the 8 gangs of full-80x64 (goal under 1 ms).
#include <benchmark/benchmark.h>

#include "loaded_world.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_week.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/week/illegal_week.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

namespace br = sim::economy::building_remove;
using sim::world::World;

World city(synth::CitySize size) { return bench::loaded_world(synth::make_city({synth::CityLevel::Full, size})); }

constexpr br::TileSteps STEPS{
    [](World& w, std::size_t b, std::size_t t, sim::economy::legal_week::LegalWeekTally& tally) {
      sim::week::illegal_week::Kind2WeekCounts counts;
      sim::week::illegal_week::week_tile(w, b, t, tally, counts);
      return counts.gang_tiles;
    },
    &sim::economy::legal_week::week_tile};

// Marks up to n anchors of buildings destroyed, spread over the city.
void destroy(World& w, std::size_t n) {
  std::size_t done = 0;
  for (auto& b : w.game.city.blocks.iter_mut())
    for (auto& t : b.tiles.v) {
      if (done == n) return;
      if (t.kind < 1 || t.kind > 10 || ((t.kind == 3 || t.kind == 9) && t.a != -1)) continue;
      if (auto* building = sim::economy::buildings::building_of(t.body)) {
        building->bits_38_b |= 0x80;
        ++done;
        break;  // one a block
      }
    }
}

void week_tiles(benchmark::State& state, synth::CitySize size, std::size_t destroyed) {
  const World start = [&] {
    World w = city(size);
    destroy(w, destroyed);
    return w;
  }();
  for (auto _ : state) {
    state.PauseTiming();
    World w = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(br::week_tiles(w, 0, STEPS));
  }
}

void BM_WeekTiles40x32(benchmark::State& state) { week_tiles(state, synth::CitySize::S40x32, 50); }
BENCHMARK(BM_WeekTiles40x32)->Unit(benchmark::kMillisecond);

void BM_WeekTiles80x64(benchmark::State& state) { week_tiles(state, synth::CitySize::S80x64, 0); }
BENCHMARK(BM_WeekTiles80x64)->Unit(benchmark::kMillisecond);

void BM_LegalWeek40x32(benchmark::State& state) {
  const World start = city(synth::CitySize::S40x32);
  for (auto _ : state) {
    state.PauseTiming();
    World w = start;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::economy::legal_week::week(w, false));
  }
}
BENCHMARK(BM_LegalWeek40x32)->Unit(benchmark::kMillisecond);

void BM_GangNetWorth8(benchmark::State& state) {
  World w = city(synth::CitySize::S80x64);
  const auto links = w.tile_links.link_map();
  for (auto _ : state)
    for (std::uint32_t slot = 0; slot < 8 && slot < w.gang_slots.size(); ++slot)
      benchmark::DoNotOptimize(sim::economy::net_worth::gang_net_worth(w, slot, *links));
}
BENCHMARK(BM_GangNetWorth8)->Unit(benchmark::kMillisecond);

}  // namespace
