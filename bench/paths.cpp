// Street paths on the street city of the path tests (40 x 32 blocks, a
// river in block row 15 with four bridges): plans between random houses on
// opposite banks, and between random houses anywhere; and the weekly
// vehicle pass over the city's cars.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "sim/world/map.hpp"
#include "sim/map/path/path.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

const sim::world::map::Map& city() {
  static const sim::world::map::Map m = [] {
    street_fx::CityOptions o;
    o.width = 40;
    o.height = 32;
    o.river_row = 15;
    o.bridges = {3, 14, 25, 36};
    return street_fx::street_city(o);
  }();
  return m;
}

// Pairs of houses; `across`: the first north of the river, the second south.
std::vector<std::pair<sim::world::Pos, sim::world::Pos>> pairs(bool across) {
  const auto& m = city();
  std::vector<sim::world::Pos> north, south;
  for (std::int32_t y = 0; y < m.height * 5; ++y)
    for (std::int32_t x = 0; x < m.width * 5; ++x)
      if (m.tile(x, y)->kind == 10) (m.side(x, y) < 0 ? north : south).push_back(sim::world::Pos::centre(x, y));
  std::mt19937 pick(3);
  std::vector<std::pair<sim::world::Pos, sim::world::Pos>> out;
  for (int i = 0; i < 1024; ++i) {
    const auto& from = across || pick() % 2 ? north : south;
    const auto& to = across || pick() % 2 ? south : north;
    out.emplace_back(from[pick() % from.size()], to[pick() % to.size()]);
  }
  return out;
}

void plans(benchmark::State& state, bool across) {
  const auto& m = city();
  const auto list = pairs(across);
  sim::core::rng::GameRng rng{1};
  std::size_t i = 0, good = 0, runs = 0;
  for (auto _ : state) {
    const auto& [s, e] = list[i++ % list.size()];
    sim::map::path::PathSteps p;
    good += sim::map::path::plan_with(p, m, rng, s, e, 1, 0, false);
    runs += p.runs.size();
    benchmark::DoNotOptimize(p.runs.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["good"] = benchmark::Counter(static_cast<double>(good) / static_cast<double>(state.iterations()));
  state.counters["runs"] = benchmark::Counter(static_cast<double>(runs) / static_cast<double>(state.iterations()));
}

void BM_PlanAcrossTheBridge(benchmark::State& state) { plans(state, true); }
BENCHMARK(BM_PlanAcrossTheBridge)->Unit(benchmark::kMicrosecond);

void BM_PlanAnyHouses(benchmark::State& state) { plans(state, false); }
BENCHMARK(BM_PlanAnyHouses)->Unit(benchmark::kMicrosecond);

// The weekly vehicle pass over a car on every eighth lane tile of the
// street city, each week on a fresh copy of the city's map: the pass of
// free_vehicles_week over its car list.
void BM_FreeVehiclesWeek(benchmark::State& state) {
  const auto& m = city();
  std::vector<sim::world::object::Object> cars;
  std::size_t lane_tiles = 0;
  for (std::int32_t y = 0; y < m.height * 5; ++y)
    for (std::int32_t x = 0; x < m.width * 5; ++x) {
      const auto* t = m.tile(x, y);
      if (t->kind != 0 || (t->flags28 & 2) == 0 || lane_tiles++ % 8 != 0) continue;
      auto car = world_fx::obj(sim::world::object::Class::Car, static_cast<std::uint32_t>(cars.size() + 1));
      auto& v = *car.data.vehicle();
      v.base.pos = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
      v.pos = v.base.pos;
      v.junction = static_cast<std::uint32_t>(-1);
      cars.push_back(std::move(car));
    }
  sim::world::World w;
  const auto n = static_cast<sim::world::object::ObjId>(cars.size());
  w.objects = sim::world::object_store::ObjectStore(std::move(cars));
  w.chunk_values.chunk14_head[0] = 8;
  w.chunk_values.chunk14_head[4] = 5;
  w.build_tile_people();
  w.rng.state = 1;
  std::size_t marks = 0;
  for (auto _ : state) {
    sim::world::map::Map week = m;
    const auto before = sim::vehicles::vehicle_week::snapshot(week);
    for (sim::world::object::ObjId id = 0; id < n; ++id) sim::vehicles::vehicle_week::vehicle_week(w, week, id);
    w.vehicle_places.clear();
    marks += sim::vehicles::vehicle_week::record_marks(w, week, before);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
  state.counters["cars"] = benchmark::Counter(static_cast<double>(n));
  state.counters["marks"] = benchmark::Counter(static_cast<double>(marks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FreeVehiclesWeek)->Unit(benchmark::kMillisecond);

}  // namespace
