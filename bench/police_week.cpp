// The police week: 100 new policemen made on the full synthetic city of
// 40 x 32 blocks (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <utility>

#include "sim/law/police_week/force.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

sim::world::World city() {
  auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
  auto w = std::move(*sim::lifecycle::from_save(std::move(*save), {}));
  police_fx::equip(w);
  w.tables.constants.items[8] = sim::law::police_week::force_size(w) + 100;
  return w;
}

void BM_NewPolicemen100(benchmark::State& state) {
  const sim::world::World base = city();
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World w = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sim::law::police_week::new_policemen(w));
  }
}
BENCHMARK(BM_NewPolicemen100)->Unit(benchmark::kMillisecond);

}  // namespace
