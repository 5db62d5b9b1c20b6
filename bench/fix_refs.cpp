// The weekly reference repair on the world of the largest synthetic save:
// 8 gangs on a city of 100 x 100 blocks. The repair of a consistent world
// changes nothing, so every run repairs the same world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "loaded_world.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

sim::world::World& big_world() {
  static sim::world::World world = bench::loaded_world(synth::make_save(synth::SaveSpec{8, 100, 100, true, 7}));
  return world;
}

void BM_WeekFixReferences8Gangs100x100(benchmark::State& state) {
  auto& w = big_world();
  for (auto _ : state) benchmark::DoNotOptimize(sim::lifecycle::fix_refs::week_fix_references(w));
  state.counters["objects"] = static_cast<double>(w.objects.size());
}
BENCHMARK(BM_WeekFixReferences8Gangs100x100)->Unit(benchmark::kMillisecond);

}  // namespace
