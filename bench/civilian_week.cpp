// The civilians' weekly routine at its worst: a street city of 40 x 32
// blocks without a single home, so the home test fails and the search for
// a new home makes all its 100,000 tries (200,001 draws).
#include <benchmark/benchmark.h>

#include "sim/people/person/person_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/core/rng.hpp"

namespace {

void BM_CivilianWeekNoHome(benchmark::State& state) {
  street_fx::CityOptions o;
  o.width = 40;
  o.height = 32;
  const sim::world::map::Map city = street_fx::street_city(o);
  person_fx::Areas areas;
  sim::core::rng::GameRng rng{1};
  for (auto _ : state) {
    formats::save::objects::person::Civilian c;
    c.base.base.spot_x = 0xFFFF;
    benchmark::DoNotOptimize(sim::gangs::objects_week::civilian_week(c, city, areas, rng));
  }
}
BENCHMARK(BM_CivilianWeekNoHome)->Unit(benchmark::kMillisecond);

}  // namespace

