// A new city's street plan: the four steps against the recording lot layer
// on 40 x 32 (goal under 20 ms) and 80 x 64 blocks (goal under 80 ms), and
// the growth of the built-up area alone on 80 x 64 (goal under 10 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/growth.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/docks.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/seeds.hpp"
#include "synth/plan_layer.hpp"

namespace {

namespace plan = sim::city_gen::new_city::plan;

void BM_FourPlanSteps(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0)), h = static_cast<std::int32_t>(state.range(1));
  std::uint32_t seed = 1;
  for (auto _ : state) {
    auto run = synth::plan_layer::run_plan(seed++, w, h);
    if (!run) std::abort();
    benchmark::DoNotOptimize(run->rng.state);
  }
}
BENCHMARK(BM_FourPlanSteps)->Args({40, 32})->Args({80, 64})->Unit(benchmark::kMillisecond);

// The plan of a seed just before its growth: the first three steps and
// step 10 up to the parks.
plan::CityPlan before_growth(std::uint32_t seed, plan::GameRng& rng) {
  rng = plan::GameRng{seed};
  auto p = plan::create_blocks(80, 64, rng);
  synth::plan_layer::RecordingLayer layer;
  if (!p || !plan::layout(*p, rng, layer) || !plan::place_sites(*p, rng, layer) || !plan::seed_blocks(*p, rng, layer) ||
      !plan::docks(*p, rng, layer))
    std::abort();
  plan::edit_parks(*p, rng, layer);
  return *p;
}

void BM_GrowSeeds80x64(benchmark::State& state) {
  plan::GameRng start;
  const plan::CityPlan ready = before_growth(7, start);
  for (auto _ : state) {
    state.PauseTiming();
    plan::CityPlan p = ready;
    plan::GameRng rng = start;
    state.ResumeTiming();
    plan::grow_seeds(p, rng);
    benchmark::DoNotOptimize(rng.state);
  }
}
BENCHMARK(BM_GrowSeeds80x64)->Unit(benchmark::kMillisecond);

}  // namespace
