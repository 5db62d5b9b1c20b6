// The police and FBI pass with 40 squads of a detective and four
// policemen (200 officers) on a 40 x 32-block city (goal under 12 us a tick
// on average, a fifth of the street tick's budget), and on 80 x 64 with
// the level of detail's stride 8.
// Patrol points: the fast block loop against the plain one (100,000 tries
// on an empty grid and on one eligible block, map widths 40 and 300; the
// goal is the fast form at least ten times faster with equal results), and
// the business search on a city without legal businesses (goal under 2 ms
// a call).
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/law/patrol/points.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/lod.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

namespace pt = sim::law::patrol::point;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;

sim::world::map::Map street_map(std::int32_t w, std::int32_t h) {
  sim::world::map::Map m;
  m.width = w;
  m.height = h;
  m.tiles.resize(static_cast<std::size_t>(25 * w * h));
  for (auto& t : m.tiles) t.flags28 = 1;
  m.pavement = {1, 1, 1, 1};
  return m;
}

BitGrid grid(std::uint32_t w, std::uint32_t h, bool one) {
  std::vector<std::uint8_t> bytes((w * h + 7) / 8, 0);
  if (one) bytes.back() = 1;  // the last block only
  return BitGrid{w, h, GridBytes(std::move(bytes))};
}

template <bool Fast>
void BM_PickPoint(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const std::int32_t h = w > 100 ? 2 : 32;
  const auto map = street_map(w, h);
  const auto g = grid(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), state.range(1) != 0);
  sim::core::rng::GameRng rng{12345};
  for (auto _ : state) {
    auto p = Fast ? pt::pick_point(map, rng, g, 100000) : pt::pick_point_plain(map, rng, g, 100000);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PickPoint<true>)->Args({40, 0})->Args({40, 1})->Args({300, 0})->Args({300, 1});
BENCHMARK(BM_PickPoint<false>)->Args({40, 0})->Args({40, 1})->Args({300, 0})->Args({300, 1});

void BM_NearBusinessWithoutBusinesses(benchmark::State& state) {
  const auto map = street_map(40, 32);
  sim::core::rng::GameRng rng{7};
  for (auto _ : state) benchmark::DoNotOptimize(pt::near_business(map, rng, 100, 80, 1200000));
}
BENCHMARK(BM_NearBusinessWithoutBusinesses)->Unit(benchmark::kMillisecond);

using sim::world::object::Class;
using sim::world::object::ObjId;

// A person of the class standing at (x, y) on a hold order.
ObjId officer(sim::world::World& w, Class c, std::uint8_t type, std::int16_t x, std::int16_t y, bool boss) {
  auto o = world_fx::person(c, x, y);
  o.data.entity()->kind = type;
  const ObjId id = w.add_object(c, o.data);
  w.tile_people.join(id, x, y);
  auto p = *sim::world::Person::load(w, id);
  p.head.emplace().order_type = sim::law::patrol::squad::order::HOLD;
  sim::world::goals::Goal stand = sim::world::goals::Goal::make(sim::world::goals::kind::STAND);
  stand.set_u16(8, 30000);  // a signed timer: a long stand
  p.goals.assign(1, stand);
  if (boss) p.flags64 |= sim::law::patrol::squad::SQUAD_STEPS;
  sim::world::Person::store(p, w);
  return id;
}

// 40 squads spread over the city, each a detective and four policemen.
sim::world::World squads_city(std::uint32_t width, std::uint32_t height) {
  sim::world::World w = city_fx::city_of(width, height);
  const ObjId police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
  w.lists.police = police;
  std::vector<ObjId> bosses;
  for (int s = 0; s < 40; ++s) {
    const auto x = static_cast<std::int16_t>(5 + (s % 8) * static_cast<int>(width) * 5 / 8);
    const auto y = static_cast<std::int16_t>(5 + (s / 8) * static_cast<int>(height) * 5 / 5);
    const ObjId b = officer(w, Class::PoliceSquad, 0x12, x, y, true);
    std::vector<ObjId> members;
    for (int m = 1; m <= 4; ++m)
      members.push_back(officer(w, Class::Policeman, 0x11, static_cast<std::int16_t>(x + m), y, false));
    w.obj_mut(b).children.push_back({"members", members});
    for (const ObjId m : members) w.obj_mut(m).links.push_back(world_fx::link("+0x88", world_fx::To{b}));
    bosses.push_back(b);
  }
  w.obj_mut(police).children.push_back({"type12.0", bosses});
  return w;
}

void police_pass(benchmark::State& state, std::uint32_t width, std::uint32_t height) {
  sim::world::World w = squads_city(width, height);
  auto t = sim::people::TickState::make(w);
  t.lod = sim::law::lod::Lod::for_city(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  auto run = sim::people::people_run(t);
  for (auto _ : state) {
    t.lod.begin(w);
    sim::law::patrol::squad::police_fbi_tick_lod(w, run, 0, &t.lod);
  }
  state.SetLabel(t.lod.stride > 1 ? "stride 8" : "goal under 12 us a tick");
}

void BM_PolicePass40x32(benchmark::State& state) { police_pass(state, 40, 32); }
BENCHMARK(BM_PolicePass40x32)->Unit(benchmark::kMicrosecond);
void BM_PolicePass80x64(benchmark::State& state) { police_pass(state, 80, 64); }
BENCHMARK(BM_PolicePass80x64)->Unit(benchmark::kMicrosecond);

}  // namespace
