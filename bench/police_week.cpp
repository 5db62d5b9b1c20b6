// The police week on the full synthetic cities: 100 new policemen made on
// 40 x 32 blocks (goal: under 2 ms), and the weekly patrol planner with
// about 300 policemen on 40 x 32 (goal: under 5 ms) and 80 x 64 (goal:
// under 20 ms).
#include <benchmark/benchmark.h>

#include <utility>

#include "sim/law/police_week/force.hpp"
#include "sim/law/police_week/planner.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

sim::world::World city(synth::CitySize size, std::int32_t more) {
  auto save = synth::make_city({synth::CityLevel::Full, size});
  auto w = std::move(*sim::lifecycle::from_save(std::move(*save), {}));
  police_fx::equip(w);
  w.tables.constants.items[8] = sim::law::police_week::force_size(w) + more;
  return w;
}

void BM_NewPolicemen100(benchmark::State& state) {
  const sim::world::World base = city(synth::CitySize::S40x32, 100);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::law::police_week::new_policemen(w));
  }
}
BENCHMARK(BM_NewPolicemen100)->Unit(benchmark::kMillisecond);

// The force made up to about 300 before timing (the target is scaled by
// 4 on 80 x 64 blocks).
void planner(benchmark::State& state, synth::CitySize size, std::int32_t target) {
  sim::world::World base = city(size, 0);
  base.tables.constants.items[8] = target;
  (void)sim::law::police_week::new_policemen(base);
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::law::police_week::patrols_week_turn(w, false, {}));
  }
}
void BM_PatrolsWeek40x32(benchmark::State& state) { planner(state, synth::CitySize::S40x32, 300); }
void BM_PatrolsWeek80x64(benchmark::State& state) { planner(state, synth::CitySize::S80x64, 75); }
BENCHMARK(BM_PatrolsWeek40x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatrolsWeek80x64)->Unit(benchmark::kMillisecond);

}  // namespace
