// A whole new city from the synthetic base scene with the lot bed's looks:
// 40 x 32 blocks with four gangs (goal under 1.5 s) and 80 x 64 blocks with
// eight (goal under 6 s), without a clock.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/people/hoods_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/lot_bed.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;

// The base scene with the lot bed's looks and economics, people looks, face
// slots, nicknames, every zero constant set to 10 and two hood types.
sim::world::World city_template() {
  auto save = synth::base_scene();
  if (!save) std::abort();
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  if (!w) std::abort();
  auto t = std::move(*w);
  t.assets = synth::lot_bed::assets();
  t.tables.economics = synth::lot_bed::economics();
  const auto& a = synth::lot_bed::owner_args().settings;
  auto& c = t.tables.constants.items;
  c[37] = a[0];
  c[36] = a[1];
  c[11] = a[2];
  c[10] = a[3];
  c[63] = a[4];
  for (auto& v : c)
    if (v == 0) v = 10;
  c[6] = 10;
  const auto people = police_fx::assets();
  t.assets->people_looks = people.people_looks;
  t.assets->face_lists = people.face_lists;
  t.assets->people_anims = people.people_anims;
  t.assets->nickname_count = 9;
  for (auto& pair : t.names_used.slots.v) {
    pair[0] = kit_fx::face_slot().used[0];
    pair[1] = kit_fx::face_slot().used[1];
  }
  auto& h = t.tables.character_generation;
  const auto two = hoods_fx::two_types(3, 5);
  h.types.insert(h.types.end(), two.types.begin(), two.types.end());
  h.total_weight = two.total_weight;
  return t;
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
