// A whole new city from the synthetic base scene with the lot bed's looks:
// 40 x 32 blocks with four gangs (goal under 1.5 s) and 80 x 64 blocks with
// eight (goal under 6 s), without a clock.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/city_gen/new_city/template_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;

// The base scene with the lot bed's looks and economics, people looks, face
// slots, nicknames, every zero constant set to 10 and two hood types.
sim::world::World city_template() {
  auto t = template_fx::lot_bed_scene(true);
  if (!t) std::abort();
  template_fx::add_people(*t, true);
  t->tables.constants.items[6] = 10;
  return std::move(*t);
}

void build_city(benchmark::State& state, std::uint32_t width, std::uint32_t height, std::size_t gangs) {
  const auto templ = city_template();
  auto settings = nb::NewGameSettings::single_player(2, 0);
  settings.width = width;
  settings.height = height;
  settings.gang_count = gangs;
  std::uint32_t seed = 7;
  for (auto _ : state) {
    auto city = nb::build_with_clock(templ, seed++, settings, std::nullopt);
    if (!city) std::abort();
    benchmark::DoNotOptimize(city->draw_marks.data());
  }
}

void BM_NewCity40x32FourGangs(benchmark::State& state) { build_city(state, 40, 32, 4); }
BENCHMARK(BM_NewCity40x32FourGangs)->Unit(benchmark::kMillisecond);

void BM_NewCity80x64EightGangs(benchmark::State& state) { build_city(state, 80, 64, 8); }
BENCHMARK(BM_NewCity80x64EightGangs)->Unit(benchmark::kMillisecond);

}  // namespace
