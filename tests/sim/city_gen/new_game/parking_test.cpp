#include "sim/city_gen/new_game/parking.hpp"

#include <gtest/gtest.h>

#include "formats/save/city.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ng = sim::city_gen::new_game;
namespace city = formats::save::city;
namespace ch = formats::save::objects::chunks;
using namespace sim::world::object;
using sim::world::World;
using world_fx::obj;

Object with_list(Object o, std::string_view field, std::vector<ObjId> ids) {
  o.children.push_back(ChildList{field, std::move(ids)});
  return o;
}

Object junction(std::size_t a, std::size_t b, std::size_t c) {
  ch::Junction j;
  j.a.v.resize(a);
  j.b.v.resize(b);
  j.c.v.resize(c);
  return make(ObjData(j));
}

// A city of w x h plain blocks.
void city_of(World& w, std::uint32_t wide, std::uint32_t high) {
  w.game.city.width = wide;
  w.game.city.height = high;
  w.game.city.blocks = city::Blocks::from(std::vector<city::Block>(std::size_t{wide} * high));
}

TEST(ScenarioPrefixDraws, BlocksBusinessTilesJunctionsAndTakenOffVehicles) {
  World w = world_fx::world_of({});
  city_of(w, 40, 30);
  EXPECT_EQ(ng::scenario_loader_prefix_draws(w), 1200u);
  // Kind2 and Kind4 tiles one each; junctions 1 plus their list entries, a
  // T07 one, dead objects nothing; the stored count; list 11 by class.
  w = world_fx::world_of({junction(1, 1, 1), junction(0, 2, 0), obj(Class::Smoke), junction(5, 0, 0),
                          obj(Class::Truck), obj(Class::Car), obj(Class::Car), obj(Class::Hood)});
  city_of(w, 40, 30);
  {
    auto* b = w.game.city.blocks.get_mut(7);
    b->tiles[3].body = city::body::Kind2{};
    b->tiles[4].body = city::body::Kind4{};
  }
  w.dead.insert(3);
  w.dead.insert(6);
  w.game.chunk19.type07s.resize(2);
  w.lists.rows[11] = {4, 5, 6, 7};
  EXPECT_EQ(ng::scenario_loader_prefix_draws(w), 1200u + 2 + 4 + 3 + 1 + 2 + 2 + 1);
}

TEST(ScenarioParking, DirectionRecords) {
  struct Case {
    std::uint32_t a;
    ng::Direction d;
  };
  for (const auto& c : {Case{0, {0, 65536, 0, -1, 0}}, Case{32, {65536, 65536, 1, -1, -1}},
                        Case{64, {65536, 0, 1, 0, 0}}, Case{128, {0, 65536, 0, 1, 0}},
                        Case{192, {65536, 0, -1, 0, 0}}, Case{256, {65536, 65536, -1, -1, -1}},
                        Case{288, {65536, 65536, -1, -1, -1}}}) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(ng::direction_of(c.a), c.d);
  }
  const auto mid = ng::direction_of(16);
  EXPECT_GT(mid.step_x, 0);
  EXPECT_LT(mid.step_x, 65536);
  EXPECT_EQ(mid.minor, 1);
}

// Slot 0: a gang whose lieutenant (3) has a dead car (4) and a truck (5) in
// its garage, and whose own vehicles are a car (6), a car of kind 7 (7), a
// dead car (8) and two trucks (9, 10) at (x, 8); slot 1: a gang (1) without vehicles.
// Every tile's body is Kind0; the vehicles' tiles have occupancy bits 5 to 7 set.
World scenario() {
  World w = world_fx::world_of({with_list(with_list(obj(Class::Gang), "t1f_a", {3}), "vehicles", {6, 7, 8, 9, 10}),
                                obj(Class::Gang), obj(Class::Plain),
                                with_list(with_list(obj(Class::Lieutenant), "garage.cars", {4}), "garage.trucks", {5}),
                                obj(Class::Car), obj(Class::Truck), obj(Class::Car), obj(Class::Car), obj(Class::Car),
                                obj(Class::Truck), obj(Class::Truck)});
  w.saved_layout = false;
  city_of(w, 4, 4);
  for (auto& b : w.game.city.blocks.iter_mut())
    for (auto& t : b.tiles) {
      city::body::Kind0 k;
      t.body = k;
    }
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = 0;
  w.gang_slots[1].gang = 1;
  w.dead.insert(4);
  w.dead.insert(8);
  w.objects.at_mut(7).data.get<Class::Car>()->kind = 7;
  for (ObjId v : {6, 7, 9, 10}) {
    auto& r = *w.objects.at_mut(v).data.vehicle();
    r.base.pos = {static_cast<std::int16_t>(v), 8, 48, 48};
    r.bits_158 = 0xE1;
    std::get<city::body::Kind0>(ng::saved_tile(w, v, 8)->body).bits_2c[0] = 0xE0;
  }
  // The car stands off the map facing a heading of no axis: the stop search
  // draws its direction.
  auto& car = *w.objects.at_mut(6).data.vehicle();
  car.base.pos = {-3, 8, 48, 48};
  car.motion[2] = 1;
  w.objects.at_mut(0).data.get<Class::Gang>()->pos_2d0 = {8, 8, 48, 48};
  w.chunk_values.chunk14_head[0 * 11 + 1] = 8;
  w.chunk_values.chunk14_head[0 * 11 + 8] = 5;
  w.chunk_values.chunk14_head[3 * 11 + 1] = 4;
  w.chunk_values.chunk14_head[3 * 11 + 8] = 6;
  sim::world::game_fields::set_stored_random(w.game, 12345);
  w.rng.state = 777;
  w.next_game_id = 100;
  return w;
}

constexpr std::uint64_t DRAWN = 32;
constexpr std::uint32_t STATE = 2285941721;

TEST(ScenarioParking, DrawsOnTheStoredSeedsStreamInTheLoadersOrder) {
  World w = scenario();
  const auto before = w.rng;
  EXPECT_EQ(ng::scenario_loader_prefix_draws(w), 16u);
  EXPECT_EQ(ng::place_gang_vehicles(w), 3u);
  EXPECT_EQ(w.rng.state, before.state);
  EXPECT_EQ(w.rng.drawn, before.drawn);
  EXPECT_EQ(w.next_game_id, 103u);

  // The long way: the prefix, the gang's draw, its lieutenant's dead car and
  // truck (1 + 2), then per vehicle its class draws and the parking.
  World l = scenario();
  l.rng = sim::core::rng::GameRng{12345, 0};
  for (int i = 0; i < 16 + 1 + 3; ++i) l.rng.next();
  l.next_game_id = 95;
  auto map = sim::world::map::Map::from_game(l.game);
  const auto at = l.objects[0].data.get<Class::Gang>()->pos_2d0;
  l.rng.next();
  EXPECT_EQ(ng::place_loaded_vehicle(l, map, 6, at), 1u);
  l.rng.next();
  const auto kind7 = l.rng;
  EXPECT_EQ(ng::place_loaded_vehicle(l, map, 7, at), 0u);
  EXPECT_EQ(l.rng.drawn, kind7.drawn);
  l.rng.next();
  l.rng.next();
  EXPECT_EQ(ng::place_loaded_vehicle(l, map, 9, at), 1u);
  l.rng.next();
  l.rng.next();
  EXPECT_EQ(ng::place_loaded_vehicle(l, map, 10, at), 1u);
  l.rng.next();  // slot 1's gang
  for (ObjId i = 0; i < 11; ++i) EXPECT_EQ(w.objects[i], l.objects[i]) << i;
  EXPECT_EQ(w.game.city.blocks, l.game.city.blocks);
  EXPECT_EQ(l.next_game_id, 98u);
  EXPECT_EQ(l.rng.drawn, DRAWN);
  EXPECT_EQ(l.rng.state, STATE);

  const auto& car = *w.objects[6].data.vehicle();
  EXPECT_EQ(car.course[7], 95u);
  EXPECT_EQ(w.objects[9].data.vehicle()->course[7], 96u);
  EXPECT_EQ(w.objects[10].data.vehicle()->course[7], 97u);
  EXPECT_EQ(car.bits_158, 0x01);
  // The kind-7 car keeps its record.
  EXPECT_EQ(w.objects[7], scenario().objects[7]);
}

// A loaded scenario keeps its serial counter in the person counter (past
// every id it holds); the vehicle counter is still 0. The parked vehicles
// number from five below it, never wrapping past 0, and new people start
// after them.
TEST(ScenarioParking, ALoadedWorldsCounterIsThePersonCounter) {
  struct Case {
    std::uint32_t vehicles, people, first, after;
  };
  for (const Case c : {Case{0, 100, 95, 103}, Case{100, 40, 95, 103}, Case{7, 100, 95, 103}}) {
    SCOPED_TRACE(c.people);
    World w = scenario();
    w.next_game_id = c.vehicles;
    w.person_counter = c.people;
    EXPECT_EQ(ng::place_gang_vehicles(w), 3u);
    std::vector<std::uint32_t> serials;
    for (ObjId v : {6, 9, 10}) {
      serials.push_back(w.objects[v].data.vehicle()->course[7]);
      EXPECT_EQ(w.objects[v].game_id, std::optional<std::uint32_t>(serials.back()));
    }
    EXPECT_EQ(serials, (std::vector<std::uint32_t>{c.first, c.first + 1, c.first + 2}));
    EXPECT_EQ(w.next_game_id, c.after);
    EXPECT_EQ(w.person_counter, std::max(c.people, c.after));
  }
}

TEST(ScenarioParking, NothingInTheSavedLayoutAndNoVehiclesStillDraw) {
  World w = scenario();
  w.saved_layout = true;
  const auto objects = w.objects;
  EXPECT_EQ(ng::place_gang_vehicles(w), 0u);
  EXPECT_EQ(w.next_game_id, 100u);
  EXPECT_EQ(w.rng.state, 777u);
  EXPECT_EQ(w.rng.drawn, 0u);
  for (ObjId i = 0; i < 11; ++i) EXPECT_EQ(w.objects[i], objects[i]) << i;

  // The lieutenant's garage: dead vehicles draw too.
  World c = scenario();
  c.rng = sim::core::rng::GameRng{5, 0};
  ng::consume_person_vehicle_draws(c, 0);
  EXPECT_EQ(c.rng.drawn, 3u);
  ng::consume_person_vehicle_draws(c, 1);
  EXPECT_EQ(c.rng.drawn, 3u);
}

// The parked record: the stop's street kind gives the heading and the
// parked sub-tile place; the occupancy bits move from the old tile to the
// stop; the direction record follows the heading.
TEST(ScenarioParking, ParkedRecordFollowsTheStop) {
  for (const ObjId id : {ObjId{6}, ObjId{9}}) {
    SCOPED_TRACE(id);
    World w = scenario();
    w.rng = sim::core::rng::GameRng{31337, 0};
    auto map = sim::world::map::Map::from_game(w.game);
    const auto old = w.objects[id].data.vehicle()->base.pos;
    const std::uint32_t n = id == 6 ? 8 : 4, s = id == 6 ? 5 : 6;
    ASSERT_EQ(ng::place_loaded_vehicle(w, map, id, {8, 8, 48, 48}), 1u);
    const auto& v = *w.objects[id].data.vehicle();
    const auto* t = map.tile(v.pos.x, v.pos.y);
    ASSERT_NE(t, nullptr);
    std::uint8_t h = 0, sx = v.pos.sx, sy = v.pos.sy;
    switch (t->street_kind % 8) {
      case 0: h = static_cast<std::uint8_t>(n / 2 & 127), sx = 52, sy = 48; break;
      case 1: sx = 44, sy = 48; break;
      case 2: h = static_cast<std::uint8_t>(3 * n / 4), sx = 48, sy = 52; break;
      case 3: h = static_cast<std::uint8_t>(n / 4), sx = 48, sy = 44; break;
      default: break;
    }
    EXPECT_EQ(v.motion[2], h);
    EXPECT_EQ(v.base.pos, (formats::save::objects::Pos{v.pos.x, v.pos.y, sx, sy}));
    const auto d = ng::direction_of(std::uint32_t{h} << s);
    EXPECT_EQ(v.course[0], static_cast<std::uint32_t>(d.step_x));
    EXPECT_EQ(v.course[1], static_cast<std::uint32_t>(d.step_y));
    EXPECT_EQ(v.course[5], static_cast<std::uint32_t>(d.minor));
    EXPECT_EQ(v.motion[8], d.step_x == d.step_y ? 3 : 4);
    EXPECT_EQ(v.base.heading, h % n);
    EXPECT_EQ(v.base.back_heading, (n / 2 + h % n) % n);
    EXPECT_EQ(v.bits_158, 0x01);
    EXPECT_TRUE(t->flags2c & 0x80);
    auto occupancy = [&](std::int32_t x, std::int32_t y) {
      return std::get<city::body::Kind0>(ng::saved_tile(w, x, y)->body).bits_2c[0];
    };
    if (v.pos.x != old.x || v.pos.y != old.y) {
      EXPECT_EQ(occupancy(old.x, old.y), 0);
    }
    EXPECT_EQ(occupancy(v.pos.x, v.pos.y), 0x80);
    EXPECT_EQ(v.course[7], 100u);
    EXPECT_EQ(w.next_game_id, 101u);
  }
}

TEST(ScenarioParking, SavedTileOfAPosition) {
  World w = scenario();
  // -4 to -1 fall into block 0 with a signed tile index.
  EXPECT_EQ(ng::saved_tile(w, -4, 3), &w.game.city.blocks.get_mut(0)->tiles[11]);
  EXPECT_EQ(ng::saved_tile(w, -4, 0), nullptr);
  EXPECT_EQ(ng::saved_tile(w, -5, 0), nullptr);
  EXPECT_EQ(ng::saved_tile(w, 20, 0), nullptr);
  EXPECT_EQ(ng::saved_tile(w, 7, 8), &w.game.city.blocks.get_mut(5)->tiles[3 * 5 + 2]);
}

}  // namespace
