// The gang week's hot paths: the weekly rebuild of the property lists of
// all eight gang slots on full-80x64 (goal under 5 ms).
#include <benchmark/benchmark.h>

#include "loaded_world.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

void BM_RebuildPropertyListsFull80x64(benchmark::State& state) {
  auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  for (auto _ : state)
    for (std::uint32_t slot = 0; slot < 8; ++slot)
      benchmark::DoNotOptimize(sim::gangs::property_lists::rebuild_property_lists(w, slot));
}
BENCHMARK(BM_RebuildPropertyListsFull80x64)->Unit(benchmark::kMillisecond);

}  // namespace
