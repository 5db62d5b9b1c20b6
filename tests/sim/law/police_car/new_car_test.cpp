#include "sim/law/police_car/new_car.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace pc = sim::law::police_car;
namespace rec = formats::save::objects::vehicle;
namespace fb = sim::vehicles::vehicle::flag_bytes;
using sim::world::Pos;
using sim::world::TileMark;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// The draws made between two generator states.
std::vector<std::uint32_t> draws(sim::core::rng::GameRng from, const sim::core::rng::GameRng& to) {
  std::vector<std::uint32_t> out;
  while (from.state != to.state && out.size() < 1000) out.push_back(from.next());
  return out;
}

// A 4 by 4 block city of plain streets with a squad boss (0, game id 40),
// an FBI leader (1) and the FBI object (2) whose building is at (12, 3);
// model rows 0 and 2 have 8 facings (shift 5), row 3 (trucks) 4 (shift 6).
struct Fx {
  World w;
  sim::world::map::Map map;

  explicit Fx(bool fbi = true) : w(city_fx::city_of(4, 4)) {
    std::vector<sim::world::object::Object> objects{world_fx::obj(Class::PoliceSquad, 40), world_fx::obj(Class::FbiLeader, 41)};
    if (fbi) {
      objects.push_back(world_fx::obj(Class::FbiHead, 42));
      objects.back().data.get<Class::FbiHead>()->pos = {12, 3, 48, 48};
      w.lists.fbi = 2;
    }
    w.objects = sim::world::object_store::ObjectStore(std::move(objects));
    auto& rows = w.chunk_values.chunk14_head;
    for (std::size_t r : {0, 2}) {
      rows[r * 11] = 8;
      rows[r * 11 + 4] = 6;
      rows[r * 11 + 7] = 5;
    }
    rows[33] = 4;
    rows[37] = 3;
    rows[40] = 6;
    w.build_tile_people();
    w.sync_all_tiles();
    w.rng.state = 4321;
    w.next_game_id = 500;
    map = w.place_map();
  }
  sim::world::map::Tile& tile(std::int32_t x, std::int32_t y) { return map.tiles[x + y * 20]; }
  const rec::Vehicle& vehicle(ObjId id) const { return *w.obj(id).data.vehicle(); }
};

// Record kind by model, the car's look from its first draw, the serial, the
// door lists and the facing pair; without a destination the only mark is the
// stop's and the last draw is the state draw (`state_bits` bit 0).
TEST(NewCar, ACarWithoutDestinationStandsAtItsStop) {
  struct Case {
    std::uint8_t model;
    std::uint16_t kind;
  };
  for (const Case c : {Case{0, 9}, Case{1, 14}, Case{2, 13}, Case{6, 13}}) {
    Fx fx;
    const auto before = fx.w.rng;
    const auto id = pc::new_car(fx.w, fx.map, 0, "vehicle", Pos::centre(10, 10), std::nullopt, c.model);
    ASSERT_TRUE(id) << int(c.model);
    const auto d = draws(before, fx.w.rng);
    ASSERT_GE(d.size(), 2u);
    const auto& o = fx.w.obj(*id);
    EXPECT_EQ(o.cls, Class::Car);
    EXPECT_EQ(o.data.get_if<rec::Car>()->kind, c.model);
    const rec::Vehicle& v = fx.vehicle(*id);
    EXPECT_EQ(v.base.sprite, c.kind) << int(c.model);
    EXPECT_EQ(v.base.kind, 13);
    EXPECT_EQ(v.course[7], 500u);
    EXPECT_EQ(fx.w.next_game_id, 501u);
    EXPECT_EQ(v.flags, fb::narrow((d.front() % 16) * 8 | 4, fb::B0));
    EXPECT_EQ(v.state_bits & 1, d.back() & 1);
    EXPECT_TRUE(v.waypoints.empty());
    EXPECT_FALSE(v.drive_plan);
    EXPECT_TRUE(v.list_a.empty());  // no part table, no car of the kind
    EXPECT_EQ(v.junction, 0xFFFFFFFFu);
    EXPECT_EQ(v.motion[1], 4);
    const Pos stop = Pos::from_saved(v.pos);
    EXPECT_EQ(fx.w.vehicle_places, (std::vector<TileMark>{{0, 0x80, stop.x, stop.y}}));
    const std::uint8_t m = std::max<std::uint8_t>(fx.w.chunk_values.chunk14_head[c.model * 11], 1);
    EXPECT_EQ(v.base.heading, v.motion[2] % m);
    EXPECT_EQ(v.base.back_heading, (v.motion[2] % m + m / 2) % m);
    const auto spans = fx.w.obj(0).child_list("vehicle");
    EXPECT_EQ(std::vector<ObjId>(spans.begin(), spans.end()), std::vector<ObjId>{*id});
    EXPECT_TRUE(fx.w.tile_people.listed_at.has(*id));
  }
}

// Bound somewhere from a plain street: the first leg (a stop goal of kind 2
// at the start, pair (1, 1)), a drive plan of kind 0 and three marks in
// order. In a city without a lane to stop on the stop is off the map: the
// leg is still planned, no mark is made.
TEST(NewCar, ADestinationGivesTheFirstLeg) {
  struct Case {
    std::uint8_t street_kind;
    bool marks;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{3, true}, Case{10, true}, Case{4, false},
                       Case{54, false}}) {
    Fx fx;
    for (auto& t : fx.map.tiles) t.street_kind = c.street_kind;
    const auto id = pc::new_police_car(fx.w, fx.map, 0, Pos::centre(10, 10), Pos::centre(2, 2));
    ASSERT_TRUE(id);
    const rec::Vehicle& v = fx.vehicle(*id);
    ASSERT_EQ(v.waypoints.size(), 1u) << int(c.street_kind);
    EXPECT_EQ(v.waypoints[0].head.kind, 2);
    EXPECT_EQ(v.waypoints[0].head.pos, v.base.pos);
    EXPECT_EQ(v.waypoints[0].f_08, (std::array<std::uint8_t, 2>{1, 1}));
    ASSERT_TRUE(v.drive_plan);
    EXPECT_EQ(v.drive_plan->kind, 0);
    EXPECT_EQ(v.state_bits & 2, 0);
    const auto& marks = fx.w.vehicle_places;
    if (!c.marks) {
      EXPECT_TRUE(marks.empty()) << int(c.street_kind);
      EXPECT_EQ(v.base.pos.x, -1);
      continue;
    }
    ASSERT_EQ(marks.size(), 3u) << int(c.street_kind);
    EXPECT_EQ((std::pair{marks[0].clear, marks[0].set}), (std::pair{0u, 0x80u}));
    EXPECT_EQ((std::pair{marks[0].x, marks[0].y}), (std::pair{v.base.pos.x, v.base.pos.y}));
    EXPECT_EQ((std::pair{marks[1].clear, marks[1].set}), (std::pair{0x60u, 0u}));
    EXPECT_EQ((std::pair{marks[1].x, marks[1].y}), (std::pair{marks[0].x, marks[0].y}));
    EXPECT_EQ((std::pair{marks[2].clear, marks[2].set}), (std::pair{0u, 0x40u}));
    EXPECT_EQ((std::pair{marks[2].x, marks[2].y}), (std::pair{v.pos.x, v.pos.y}));
  }
}

// The start's offsets and heading follow the stop tile's street kind; the
// movement step is the heading's on the 256-step circle. Heading 0: x 0,
// y 65536, signs 0 and -1, f_48[8] 4.
TEST(NewCar, TheStartAndHeadingFollowTheStreetKind) {
  struct Case {
    std::uint8_t street_kind;
    std::uint8_t sx, sy, heading;
  };
  for (const Case c : {Case{0, 52, 48, 4}, Case{9, 44, 48, 0}, Case{2, 48, 52, 6}, Case{11, 48, 44, 2}}) {
    Fx fx;
    for (auto& t : fx.map.tiles) t.street_kind = c.street_kind;
    const auto id = pc::new_station_car(fx.w, fx.map, 0, Pos::centre(10, 10));
    const rec::Vehicle& v = fx.vehicle(*id);
    EXPECT_EQ(v.base.pos.x, v.pos.x);
    EXPECT_EQ(v.base.pos.y, v.pos.y);
    EXPECT_EQ(v.base.pos.sx, c.sx) << int(c.street_kind);
    EXPECT_EQ(v.base.pos.sy, c.sy);
    EXPECT_EQ(v.motion[2], c.heading);
    EXPECT_EQ(v.motion[0], 6);  // row byte 4
    const auto m = sim::vehicles::vehicle_week::motion(c.heading, 5);
    const std::array<std::int32_t, 7> step{m.mx, m.my, m.sx, m.sy, 0, m.minor, 0};
    for (std::size_t i = 0; i < step.size(); ++i) EXPECT_EQ(v.course[i], static_cast<std::uint32_t>(step[i])) << i;
    EXPECT_EQ(v.motion[8], m.b8);
  }
  const auto m = sim::vehicles::vehicle_week::motion(0, 5);
  EXPECT_EQ(m, (sim::vehicles::vehicle_week::Motion{0, 65536, 0, -1, 0, 4}));
}

// A model above 6 makes nothing and draws nothing; the trace line names the
// call all the same.
TEST(NewCar, AModelAboveSixMakesNothing) {
  Fx fx;
  const auto before = fx.w.rng;
  const std::size_t n = fx.w.objects.size();
  EXPECT_FALSE(pc::new_car(fx.w, fx.map, 0, "vehicles", Pos::centre(3, 4), std::nullopt, 7));
  EXPECT_EQ(fx.w.rng, before);
  EXPECT_EQ(fx.w.objects.size(), n);
  EXPECT_EQ(fx.w.next_game_id, 500u);
  EXPECT_EQ(pc::new_car_trace(fx.w, "vehicles", 7, 0, Pos::centre(3, 4), false),
            "NEWCAR field=vehicles model=7 owner=Some(40) class=T12 at=(3,4) dest=false counter=500\n");
}

// Door counts: the part table where it covers the kind, else the first
// car (truck for trucks) of that kind, else none.
TEST(NewCar, DoorCountsComeFromThePartsOrAnEarlierVehicle) {
  Fx fx;
  EXPECT_EQ(pc::door_count(fx.w, 13, false), 0u);
  const auto first = pc::new_station_car(fx.w, fx.map, 0, Pos::centre(10, 10));
  fx.w.obj_mut(*first).data.vehicle()->list_a = {1, 2, 3};
  EXPECT_EQ(pc::door_count(fx.w, 13, false), 3u);
  EXPECT_EQ(pc::door_count(fx.w, 13, true), 0u);
  EXPECT_EQ(fx.vehicle(*pc::new_station_car(fx.w, fx.map, 0, Pos::centre(10, 10))).list_a,
            (std::vector<std::uint8_t>{255, 255, 255}));
  fx.w.assets.emplace();
  fx.w.assets->vehicle_parts = std::vector<std::uint8_t>(14, 2);
  EXPECT_EQ(pc::door_count(fx.w, 13, false), 2u);
  EXPECT_EQ(pc::door_count(fx.w, 14, false), 0u);  // beyond the table: no car of kind 14
  const auto id = pc::new_station_car(fx.w, fx.map, 0, Pos::centre(10, 10));
  EXPECT_EQ(fx.vehicle(*id).list_b, (std::vector<std::uint8_t>{0, 0}));
}

// FBI cars start at the FBI building and join the FBI car set; the truck
// draws twice before it is placed (look from the first), takes the next
// serial and is not placed on the map. Neither exists without the FBI.
TEST(NewCar, FbiCarsAndTheTruckStartAtTheFbiBuilding) {
  Fx none(false);
  const auto before = none.w.rng;
  EXPECT_FALSE(pc::new_fbi_car(none.w, none.map, 1, Pos::centre(2, 2)));
  EXPECT_FALSE(pc::new_fbi_truck(none.w, none.map, 1));
  EXPECT_FALSE(pc::escort_car(none.w, none.map, 1, Pos::centre(2, 2), Pos::centre(5, 5)));
  EXPECT_EQ(none.w.rng, before);
  EXPECT_EQ(none.w.objects.size(), 2u);

  Fx fx;
  auto replay = fx.w.rng;
  replay.next();
  const pc::StopPlace at_fbi = pc::place_stop(fx.map, replay, 8, Pos::centre(12, 3));
  const auto car = pc::new_fbi_car(fx.w, fx.map, 1, Pos::centre(2, 2));
  ASSERT_TRUE(car);
  EXPECT_EQ(Pos::from_saved(fx.vehicle(*car).base.pos), at_fbi.start);
  EXPECT_TRUE(fx.w.facing_set.contains(*car));
  EXPECT_EQ(fx.w.obj(*car).data.get_if<rec::Car>()->kind, 0);

  const auto rng = fx.w.rng;
  const auto truck = pc::new_fbi_truck(fx.w, fx.map, 1);
  ASSERT_TRUE(truck);
  const auto d = draws(rng, fx.w.rng);
  ASSERT_GE(d.size(), 3u);
  const auto& o = fx.w.obj(*truck);
  EXPECT_EQ(o.cls, Class::Truck);
  const rec::Vehicle& v = fx.vehicle(*truck);
  EXPECT_EQ(v.base.sprite, 17);
  EXPECT_EQ(v.course[7], 501u);  // after the car's
  EXPECT_EQ(v.flags, fb::narrow((d[0] % 16) * 8 | 4, fb::B0));
  EXPECT_EQ(v.state_bits & 1, d.back() & 1);
  EXPECT_LT(v.base.heading, 4);
  EXPECT_EQ(v.base.back_heading, (v.base.heading + 2) % 4);
  EXPECT_FALSE(fx.w.tile_people.listed_at.has(*truck));
  const auto spans = fx.w.obj(1).child_list("vehicle");
  EXPECT_EQ(std::vector<ObjId>(spans.begin(), spans.end()), (std::vector<ObjId>{*car, *truck}));
}

// An owner with a car sends it (its stop is planned and marked); an FBI
// leader without one gets an FBI car, anyone else a police car at `at`.
TEST(NewCar, EscortCarSendsTheOwnersCarOrMakesOne) {
  Fx fx;
  const auto boss_car = pc::escort_car(fx.w, fx.map, 0, Pos::centre(2, 2), Pos::centre(10, 10));
  ASSERT_TRUE(boss_car);
  EXPECT_EQ(fx.w.obj(*boss_car).data.get_if<rec::Car>()->kind, 2);
  EXPECT_FALSE(fx.w.facing_set.contains(*boss_car));
  EXPECT_TRUE(fx.w.obj(*boss_car).data.vehicle()->drive_plan);  // made with its drive to the destination
  const std::size_t marks = fx.w.vehicle_places.size();
  const std::size_t n = fx.w.objects.size();
  EXPECT_EQ(pc::escort_car(fx.w, fx.map, 0, Pos::centre(3, 3), Pos::centre(10, 10)), boss_car);
  EXPECT_EQ(fx.w.objects.size(), n);
  EXPECT_TRUE(fx.w.obj(*boss_car).data.vehicle()->drive_plan);
  EXPECT_EQ(fx.w.vehicle_places.size(), marks + 2);  // the old stop cleared, the new one set

  const auto fbi_car = pc::escort_car(fx.w, fx.map, 1, Pos::centre(2, 2), Pos::centre(10, 10));
  ASSERT_TRUE(fbi_car);
  EXPECT_EQ(fx.w.obj(*fbi_car).data.get_if<rec::Car>()->kind, 0);
  EXPECT_TRUE(fx.w.facing_set.contains(*fbi_car));
}

}  // namespace
