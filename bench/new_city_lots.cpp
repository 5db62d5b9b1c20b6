// A new city's lots: the four plan steps over the real lot layer (the
// lot-layer test bed's tables) on 40 x 32 (goal under 60 ms) and 80 x 64
// blocks (goal under 250 ms), the tile map and junctions of an 80 x 64
// city (goal under 30 ms) and its map written as the saved city (goal
// under 30 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/template.hpp"
#include "sim/city_gen/new_city/world_map.hpp"
#include "synth/lot_bed.hpp"

namespace {

namespace nc = sim::city_gen::new_city;

void BM_PlanStepsOverTheLotLayer(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0)), h = static_cast<std::int32_t>(state.range(1));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    auto run = synth::lot_bed::run_lots(seed++ % 20, w, h);
    if (!run) std::abort();
    benchmark::DoNotOptimize(run->rng.state);
  }
}
BENCHMARK(BM_PlanStepsOverTheLotLayer)->Args({40, 32})->Args({80, 64})->Unit(benchmark::kMillisecond);

void BM_MapAndJunctions80x64(benchmark::State& state) {
  const auto run = synth::lot_bed::run_lots(7, 80, 64);
  if (!run) std::abort();
  for (auto _ : state) {
    auto city = nc::world_map::map_and_junctions(run->plan, run->layer);
    benchmark::DoNotOptimize(city.junctions.data());
  }
}
BENCHMARK(BM_MapAndJunctions80x64)->Unit(benchmark::kMillisecond);

void BM_SetCityWith80x64(benchmark::State& state) {
  const auto run = synth::lot_bed::run_lots(7, 80, 64);
  if (!run) std::abort();
  const auto city = nc::world_map::map_and_junctions(run->plan, run->layer);
  sim::world::World world;
  world.game.block_maps.maps[0].assign(80 * 64, 1);
  const auto rail = static_cast<std::uint32_t>(run->plan.rail_col);
  for (auto _ : state) {
    nc::template_world::set_city_with(
        world, city.map, rail, [](std::int32_t, std::int32_t) { return std::optional<std::uint8_t>{}; },
        [](std::int32_t, std::int32_t) { return false; });
    benchmark::DoNotOptimize(world.game.city.blocks.size());
  }
}
BENCHMARK(BM_SetCityWith80x64)->Unit(benchmark::kMillisecond);

}  // namespace
