// Road vehicles against the world: junction calls per vehicle (each vehicle
// of a queue enters and leaves one junction, its lane word taken out of the
// record and put back, as its driving does), and the cruise search of a car
// with nowhere to go.
#include <benchmark/benchmark.h>

#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_run/draw_count.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object_store.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace vsr = sim::vehicles::vehicle_slots_run;
namespace fb = sim::vehicles::vehicle::flag_bytes;
namespace fsv = formats::save::objects::vehicle;
using sim::world::object::Class;
using sim::world::object::ObjId;

// n cars queued at junction 2, each on one of the four ways in.
void BM_JunctionCallPerVehicle(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  formats::save::game::GameState game;
  game.city.slots.resize(4);
  game.city.slots[2] = formats::save::city::Slot{};
  sim::world::GameLinks links;
  std::vector<sim::world::object::Object> cars;
  for (std::size_t i = 0; i < n; ++i) {
    cars.push_back(world_fx::obj(Class::Car));
    cars.back().data.vehicle()->bits_140 = static_cast<std::uint8_t>(0x40 | (i % 4) << 4);
  }
  sim::world::object_store::ObjectStore objects(std::move(cars));
  vsr::JWorld jw{game, links, objects};
  auto call = [&](std::uint8_t op, ObjId v) {
    std::uint32_t scratch = 0;
    std::uint32_t word = vsr::Lanes(objects, scratch, objects.size()).get(v);
    benchmark::DoNotOptimize(jw.call(op, 2, v, word));
    objects.get_mut(v)->data.vehicle()->bits_140 = fb::narrow(word, fb::LANE);
  };
  for (auto _ : state) {
    for (ObjId v = 0; v < n; ++v) call(0, v);
    for (ObjId v = 0; v < n; ++v) call(1, v);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n * 2));
}
BENCHMARK(BM_JunctionCallPerVehicle)->Arg(1)->Arg(4)->Arg(16);

// A car at the end of its path on a street city of 8 x 6 blocks with no
// building to drive to, though the map has doors: each drive is one whole
// cruise search that finds nothing; the counter `draws` is the generator's
// draws per search.
void BM_CruiseSearch(benchmark::State& state) {
  sim::world::World w = city_fx::city_of(8, 6);
  auto car = world_fx::obj(Class::Car);
  auto& v = *car.data.vehicle();
  v.base.pos = {2, 2, 10, 20};
  v.motion[0] = v.motion[1] = v.motion[8] = 40;
  v.motion[2] = 2;
  v.motion[7] = 1;
  v.course[0] = 65536;
  v.course[2] = 1;
  v.pos = {-1, -1, 48, 48};
  v.drive_plan = fsv::DrivePlan{0, std::nullopt};
  const auto kept = car;
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), std::move(car)});
  w.chunk_values.chunk14_head.fill(0);
  w.chunk_values.chunk14_head[0] = 8;
  w.chunk_values.chunk14_head[4] = 200;
  w.chunk_values.chunk14_head[5] = 200;
  w.tile_people.join(1, 2, 2);
  const auto people = w.tile_people;
  sim::people::TickState tick;
  tick.map = sim::world::map::Map::from_world(w);
  tick.map.doors.assign(8, {48, 48, 48, 48});  // every building has a door on each side
  auto ctx = sim::vehicles::vehicle_tick::drive_ctx(tick);
  ctx.speed = 1;
  std::uint64_t draws = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    *w.objects.get_mut(1) = kept;
    w.tile_people = people;
    w.rng.state = seed++;
    const std::uint32_t before = w.rng.state;
    state.ResumeTiming();
    sim::vehicles::vehicle_run::drive_with(w, ctx, 1);
    draws += sim::vehicles::vehicle_run::draws_between(before, w.rng.state);
  }
  if (state.iterations() > 0)
    state.counters["draws"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CruiseSearch)->Unit(benchmark::kMillisecond);

}  // namespace
