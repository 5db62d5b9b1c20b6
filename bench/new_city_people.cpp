// A new city's people: the people records of a 40 x 32 city (goal under
// 20 ms), the trams, start vehicle count and flocks of a 40 x 32 plan, and
// the creation-order join of the per-tile lists of an 80 x 64 city (goal
// under 10 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace nc = sim::city_gen::new_city;

// Only the listed indices are written. The first loop gives ten of them 9 and the second gives
// nine of them 60; an index in neither loop nor the line above keeps what the default constructor
// left there.
formats::tables::constants::Constants constants() {
  formats::tables::constants::Constants c;
  c.items[0] = 200, c.items[1] = 3, c.items[2] = 4, c.items[8] = 20, c.items[9] = 6;
  for (const std::size_t n : {54, 28, 52, 26, 56, 30, 44, 18, 50, 24}) c.items[n] = 9;
  for (const std::size_t n : {55, 29, 53, 27, 57, 31, 45, 19, 85}) c.items[n] = 60;
  return c;
}

// The assets, their views and the constants are made once, outside the timed loop. The kit and its
// persons are made anew in each pass, so no pass starts from people an earlier one made, and their
// making counts in the measured time.
void BM_PeopleWith40x32(benchmark::State& state) {
  const auto assets = police_fx::assets();
  const auto views = assets.views();
  const auto c = constants();
  nc::build::NewGameSettings settings;
  settings.gang_count = 8;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    auto kit = kit_fx::kit();
    sim::world::assets::KitWorld kw{kit, views};
    auto persons = sim::people::person::KitPersons::make(kw, true);
    if (!persons) std::abort();
    // Each pass takes the next seed, so the time is a mean over different cities, yet every run
    // starts again from seed 1.
    sim::core::rng::GameRng rng{seed++};
    auto people = nc::people::people_with((*persons)->world(), c, {100, 50, 20, 30, 40, 60}, 9, settings, 6, rng, false);
    if (!people) std::abort();
    benchmark::DoNotOptimize(people->leaders.data());
  }
}
BENCHMARK(BM_PeopleWith40x32)->Unit(benchmark::kMillisecond);

void BM_TramsVehiclesBirds40x32(benchmark::State& state) {
  nc::plan::CityPlan plan;
  plan.width = 40;
  plan.height = 32;
  plan.blocks.assign(40 * 32, {});
  // Kinds cycle through 0 to 59. Over the 1,280 blocks that is 21 full rounds and 20 more, so
  // kinds 0 to 19 occur 22 times and the rest 21 times.
  for (std::size_t i = 0; i < plan.blocks.size(); ++i) plan.blocks[i].kind = static_cast<std::uint32_t>(i % 60);
  plan.avenue_rows = {1, 9, 17, 25};
  plan.avenue_cols = {3, 13, 23, 33};
  std::uint32_t seed = 1;
  for (auto _ : state) {
    sim::core::rng::GameRng rng{seed++};
    auto trams = nc::steps::spawn_trams(rng, plan);
    // Shares the generator with the trams, so swapping the two calls would change the draws both
    // get. The callback answers 6 for every input, which keeps map lookups out of the time.
    auto birds = nc::steps::spawn_birds(rng, 50, [](std::uint16_t, std::uint8_t, std::uint8_t) { return std::uint8_t{6}; });
    benchmark::DoNotOptimize(nc::steps::start_vehicle_count(plan));
    benchmark::DoNotOptimize(trams.data());
    benchmark::DoNotOptimize(birds.data());
  }
}
BENCHMARK(BM_TramsVehiclesBirds40x32)->Unit(benchmark::kMicrosecond);

void BM_JoinTilesInCreationOrder80x64(benchmark::State& state) {
  auto w = city_fx::city_of(80, 64);
  w.tile_people = sim::world::tile_people::TilePeople::fresh(w.city_width(), w.city_height());
  // 3000 civilians spread over the city, their game ids falling.
  for (std::uint32_t i = 0; i < 3000; ++i) {
    sim::world::object::rec::Civilian c;
    // The column repeats every 400 civilians and the row every 320, so a tile comes round again
    // after 1,600: civilians 0 and 1600 both stand on (0, 0). The 3,000 thus fill 1,600 tiles,
    // 1,400 of them with two people.
    c.base.base.base.pos = {static_cast<std::int16_t>(i * 7 % 400), static_cast<std::int16_t>(i * 13 % 320), 48, 48};
    // Runs from 10000 down to 7001, the reverse of the order in which the objects are added.
    c.base.base.game_id = 10000 - i;
    const auto id = w.add_object(sim::world::object::Class::Civilian, std::move(c));
    w.lists.rows[0].push_back(id);
  }
  w.reindex();
  for (auto _ : state) {
    nc::populate::join_tiles_in_creation_order(w);
    benchmark::DoNotOptimize(w.tile_people);
  }
}
BENCHMARK(BM_JoinTilesInCreationOrder80x64)->Unit(benchmark::kMillisecond);

}  // namespace
