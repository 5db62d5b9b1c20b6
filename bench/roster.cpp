// The roster's hot paths: the random-pivot list sort on 5,000 equal keys
// (goal under 1 ms, its steps on a stack of their own), and the plan overlay
// of every block of full-40x32 with 5,000 objects (goal under 1 ms: the
// views build it every frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "loaded_world.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

namespace su = sim::gangs::succession;

// All keys equal, under both conventions: one draw and a reversal with a
// "with" answer; n draws and n steps deep without one.
void BM_ListSortEqual5000(benchmark::State& state) {
  const bool with = state.range(0) != 0;
  const std::vector<std::uint32_t> keys(5000, 7);
  for (auto _ : state) {
    sim::core::rng::GameRng rng{1};
    auto out = with ? su::list_sort(keys, [](std::uint32_t, std::uint32_t) { return su::Rank::With; }, rng)
                    : su::list_sort(keys, [](std::uint32_t, std::uint32_t) { return su::Rank::Before; }, rng);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ListSortEqual5000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

sim::world::World full_city() {
  auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}));
  while (w.objects.size() < 5000)
    w.add_object(sim::world::object::Class::Hood, sim::world::object::ObjData(formats::save::objects::person::Hood{}));
  return w;
}

void BM_PlanOverlayFull40x32(benchmark::State& state) {
  const sim::world::World w = full_city();
  for (auto _ : state) {
    auto out = sim::map::plan_overlay::blocks(w, w.player_gang);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlanOverlayFull40x32)->Unit(benchmark::kMicrosecond);

}  // namespace
