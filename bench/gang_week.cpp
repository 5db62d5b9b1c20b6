// The gang week's hot paths: the weekly rebuild of the property lists of
// all eight gang slots on full-80x64 (goal under 5 ms), the gang phase of
// four gangs on full-40x32, the lieutenants' reports included (goal
// under 8 ms), and the succession's draw count at its bound
// (reported).
#include <benchmark/benchmark.h>

#include "loaded_world.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/week/gang_week.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

using sim::world::World;

void BM_RebuildPropertyListsFull80x64(benchmark::State& state) {
  auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  for (auto _ : state)
    for (std::uint32_t slot = 0; slot < 8; ++slot)
      benchmark::DoNotOptimize(sim::gangs::property_lists::rebuild_property_lists(w, slot));
}
BENCHMARK(BM_RebuildPropertyListsFull80x64)->Unit(benchmark::kMillisecond);

void BM_GangPhaseFull40x32(benchmark::State& state) {
  World start = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
  start.tables.constants.items[121] = 10;  // the campaign divisor
  for (auto _ : state) {
    state.PauseTiming();
    World w = start;
    state.ResumeTiming();
    for (std::uint32_t slot = 0; slot < 4 && slot < w.gang_slots.size(); ++slot) {
      sim::week::Figures f{};
      benchmark::DoNotOptimize(sim::week::gang_week_update(w, slot, f, false, false));
    }
  }
}
BENCHMARK(BM_GangPhaseFull40x32)->Unit(benchmark::kMillisecond);

void BM_SuccessionDrawCountBound(benchmark::State& state) {
  // The state one step before the entry comes last of the full period.
  const std::uint32_t back = (77u - sim::core::rng::ADD) * 0xB9B33155u;
  for (auto _ : state) benchmark::DoNotOptimize(sim::gangs::succession::draw_count(77, back));
}
BENCHMARK(BM_SuccessionDrawCountBound)->Unit(benchmark::kMillisecond);

}  // namespace
