// The week's city passes on full-40x32: the block week of every block with
// the business tally after it (goal under 3 ms), each run on a fresh copy
// of the loaded city.
#include <benchmark/benchmark.h>

#include "loaded_world.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

sim::world::World full_city() {
  return bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
}

void BM_BlockWeekAndTallyFull40x32(benchmark::State& state) {
  const sim::world::World city = full_city();
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = city;
    state.ResumeTiming();
    sim::week::Figures figures{};
    sim::week::LinkMapHandle links = w.tile_links.link_map();
    const auto blocks = static_cast<std::uint32_t>(w.game.city.blocks.size());
    for (std::uint32_t b = 0; b < blocks; ++b) benchmark::DoNotOptimize(sim::week::block_week_one(w, b, links, figures));
    benchmark::DoNotOptimize(sim::week::business_tally(w));
  }
}
BENCHMARK(BM_BlockWeekAndTallyFull40x32)->Unit(benchmark::kMillisecond);

}  // namespace
