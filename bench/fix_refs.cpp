// The weekly reference repair on the world of the largest synthetic save:
// 8 gangs on a city of 100 x 100 blocks. The repair of a consistent world
// changes nothing, so every run repairs the same world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "sim/lifecycle/fix_refs.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

sim::world::World& big_world() {
  static sim::world::World world = [] {
    auto s = synth::make_save(synth::SaveSpec{8, 100, 100, true, 7});
    if (!s) {
      std::fprintf(stderr, "%s\n", s.error().display().c_str());
      std::abort();
    }
    auto w = sim::lifecycle::from_save(std::move(*s), {});
    if (!w) {
      std::fprintf(stderr, "%s\n", w.error().display().c_str());
      std::abort();
    }
    return std::move(*w);
  }();
  return world;
}

void BM_WeekFixReferences8Gangs100x100(benchmark::State& state) {
  auto& w = big_world();
  for (auto _ : state) benchmark::DoNotOptimize(sim::lifecycle::fix_refs::week_fix_references(w));
  state.counters["objects"] = static_cast<double>(w.objects.size());
}
BENCHMARK(BM_WeekFixReferences8Gangs100x100)->Unit(benchmark::kMillisecond);

}  // namespace
