#include "sim/people/hood_goals/vehicle_ticks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/world/world.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/support/path_fx.hpp"
#include "sim/support/start_fx.hpp"

namespace {

namespace hg = sim::people::hood_goals;
using sim::world::Pos;
using sim::world::goals::Goal;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;
using world_fx::obj;

using start_fx::Starts;

// What the test saw, in order.
thread_local std::vector<std::string> calls_seen;
void note(const char* what, Person& p) { calls_seen.push_back(base::cat(what, " ", p.id, " ", p.tick_counter)); }

// A message left pending for the person by himself, which changes nothing
// when he takes it: whether it is still there tells whether he took his
// messages.
void leave_message(World& w, ObjId id) { w.obj_mut(id).links.push_back({"+0x48", {0, 0, 0}, To{id}}); }
bool message_waits(const World& w, ObjId id) { return w.obj(id).link("+0x48").has_value(); }
// One tick with a message waiting; a taken one is noted as "deliver".
template <class Tick>
void tick_with_message(Person& p, World& w, Tick tick) {
  if (!message_waits(w, p.id)) leave_message(w, p.id);
  tick();
  if (!message_waits(w, p.id)) note("deliver", p);
}

// What one test saw.
struct Seen {
  Seen() { calls_seen.clear(); }
};

Goal car_goal(ObjId car, std::uint8_t phase, std::uint8_t seat = 1) {
  Goal g = Goal::make(sim::world::goals::kind::CAR);
  g.set_u32(hg::CAR_REF, car + 1);
  g.set_u8(hg::CAR_PHASE, phase);
  g.set_pos(hg::CAR_DEST, Pos::at(12, 13, 48, 48).to_saved());
  g.set_u8(hg::CAR_SEAT, seat);
  return g;
}

using world_fx::person;

// A car (0) at (3, 4) with two open doors (frame bytes 255; without a door
// table a door stands at the car's place), a gang person (1) beside it, two
// squad members (2, 3) and a civilian (4); a 4 by 4 block city of streets
// whose tile (5, 6) is of street kind 7.
struct Fx {
  World w;
  sim::world::map::Map map;
  sim::people::Stubs stubs;
  sim::combat::arrest_marker::Markers markers;
  sim::world::FlagTable flags;
  std::uint16_t counter = 0;
  PeopleRun run;

  Fx() : w(city_fx::city_of(4, 4)) {
    auto car = obj(Class::Car, 50);
    car.data.vehicle()->base.pos = {3, 4, 40, 50};
    car.data.vehicle()->list_a = {255, 255};
    car.data.vehicle()->list_b = {0, 0};
    auto leader = person(Class::Hood, 3, 5);
    leader.links.push_back({"+0x154", {0, 0, 0}, To{0}});
    leader.children.push_back({"hoods", {2, 3}});
    w.objects = sim::world::object_store::ObjectStore(
        {car, leader, person(Class::Hood, 4, 5), person(Class::Hood, 5, 5), person(Class::Civilian, 6, 6)});
    w.build_tile_people();
    w.sync_all_tiles();
    map = w.place_map();
    map.tiles[5 + 6 * 20].street_kind = 7;
    run.tables.map = &map;
    run.stubs = &stubs;
    run.markers = &markers;
    run.flags = &flags;
    run.route_counter = &counter;
  }

  Person load(ObjId id, std::vector<Goal> goals) {
    Person p = *Person::load(w, id);
    p.goals.assign(goals.begin(), goals.end());
    return p;
  }
  // Stores the member with the goals.
  void give(ObjId id, std::vector<Goal> goals) {
    Person p = load(id, std::move(goals));
    run.store(w, p);
  }
  bool off_map(ObjId id) const { return w.tile_people.off_map.contains(id); }
  // The doors' step bytes.
  const std::vector<std::uint8_t>& doors() const { return w.obj(0).data.vehicle()->list_b; }
  // Shuts or opens the car's door (its frame byte).
  void door(std::uint8_t d, bool open) { w.obj_mut(0).data.vehicle()->list_a[d] = open ? 255 : 0; }
  // A street city of the same size for the walks after the ride (the
  // world's own place map has no streets to plan on).
  void streets() {
    map = street_fx::street_city({4, 4, -1, {}});
    map.tiles[5 + 6 * 20].street_kind = 7;
  }
  // The car has driven to the place.
  void car_to(const formats::save::objects::Pos& at) { w.obj_mut(0).data.vehicle()->base.pos = at; }
};

TEST(HoodVehicleTick, GetsInWhenTheDoorIsOpenAndOutAtTheDoor) {
  Fx fx;
  Person p = fx.load(1, {car_goal(0, 1)});
  fx.door(1, false);
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{0, 1}));  // the seat's door is asked to open
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 1);
  EXPECT_FALSE(fx.off_map(1));
  fx.door(1, true);
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 2);
  EXPECT_TRUE(fx.off_map(1));

  // Getting out waits for the door too.
  fx.car_to({5, 6, 10, 20});
  fx.door(1, false);
  p.goals.front().set_u8(hg::CAR_PHASE, 3);
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.size(), 1u);
  EXPECT_TRUE(fx.off_map(1));
  fx.door(1, true);
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{5, 6, 10, 20}));
  EXPECT_EQ(p.street_kind, 7);
  EXPECT_FALSE(fx.off_map(1));
  EXPECT_EQ(fx.w.tile_people.listed_at.at(1), (sim::world::tile_people::Tile{5, 6}));
  // No goal at all: nothing to start. A finished goal: the next goal
  // starts (a stand: his action 2 and the one draw of a start).
  const Starts none(fx.w, {&p});
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_TRUE(none.ids({&p}).empty());
  EXPECT_EQ(none.draws(), 0u);
  p.goals = {car_goal(0, 4), Goal::make(sim::world::goals::kind::STAND)};
  const Starts next(fx.w, {&p});
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(next.ids({&p}), (std::vector<ObjId>{1}));
  EXPECT_EQ(p.action, 2);
  EXPECT_EQ(next.draws(), 1u);
}

TEST(HoodVehicleTick, WithoutACarItWaitsAndAGoodDoorPlacesItExactly) {
  // The door's place is the car's; a car that is gone has none.
  struct Case {
    std::optional<formats::save::objects::Pos> door;
    std::uint8_t status;
    formats::save::objects::Pos pos;
    std::uint8_t street_kind;
  };
  const formats::save::objects::Pos stays{3, 5, 48, 48};
  const std::vector<Case> cases = {
      {formats::save::objects::Pos{5, 6, 10, 20}, 0, {5, 6, 10, 20}, 7},
      {formats::save::objects::Pos{25, 6, 10, 20}, 0, stays, 54},  // off the map: only the street kind
      {formats::save::objects::Pos{5, 6, 10, 20}, 3, stays, 9},    // stays in place
      {std::nullopt, 0, stays, 9},
  };
  for (const Case& c : cases) {
    Fx fx;
    if (c.door)
      fx.car_to(*c.door);
    else
      fx.w.dead.insert(0);
    Person p = fx.load(1, {car_goal(0, 3)});
    p.bits_24b = c.status;
    p.street_kind = 9;
    hg::hood_vehicle_tick(p, fx.w, fx.run);
    EXPECT_TRUE(p.goals.empty());
    EXPECT_EQ(p.pos, c.pos);
    EXPECT_EQ(p.street_kind, c.street_kind);
  }
  Fx fx;
  Goal none = car_goal(0, 1);
  none.set_u32(hg::CAR_REF, 0);
  const Starts st(fx.w);
  for (std::uint8_t phase : {1, 3}) {
    none.set_u8(hg::CAR_PHASE, phase);
    Person p = fx.load(1, {none});
    hg::hood_vehicle_tick(p, fx.w, fx.run);
    EXPECT_EQ(p.goals.size(), 1u);
    EXPECT_TRUE(st.ids({&p}).empty());
  }
  EXPECT_EQ(st.draws(), 0u);
}

TEST(HoodVehicleTick, RidingCadenceOfLookingAndMessages) {
  Seen s;
  Fx fx;
  Person p = fx.load(1, {car_goal(0, 2)});
  p.tick_counter = 0;
  // He remembers a dead man, whom looking around ("prune") forgets.
  const ObjId dead = fx.w.add_object(Class::Civilian, person(Class::Civilian, 7, 7).data);
  fx.w.dead.insert(dead);
  const auto remembers = [&] {
    const auto memory = sim::law::patrol::officer::seen(fx.w, 1);
    const auto ids = memory.list();
    return std::find(ids.begin(), ids.end(), dead) != ids.end();
  };
  for (int i = 0; i < 256; ++i) {
    sim::law::patrol::officer::set_seen(fx.w, 1, std::vector<ObjId>{dead});
    tick_with_message(p, fx.w, [&] {
      hg::hood_vehicle_tick(p, fx.w, fx.run);
      if (!remembers()) note("prune", p);
    });
  }
  std::vector<std::string> want;
  for (int v = 1; v <= 256; ++v) {
    const int c = v % 256;
    if (c % 32 == 0) want.push_back(base::cat("prune 1 ", c));
    if (c % 16 == 8) want.push_back(base::cat("deliver 1 ", c));
  }
  EXPECT_EQ(calls_seen, want);
  EXPECT_EQ(calls_seen.back(), "prune 1 0");  // after the counter wraps
}

TEST(HoodVehicleTick, AGroupFollowsItsLeadersCar) {
  Fx fx;
  auto group = person(Class::DockGroup, 8, 8);
  group.links.push_back({"+0xBC", {0, 0, 0}, To{1}});
  const ObjId g = fx.w.add_object(Class::DockGroup, group.data);
  fx.w.obj_mut(g).links = group.links;
  Person p = fx.load(g, {car_goal(0, 2)});
  p.tick_counter = 3;
  hg::hood_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{3, 4, 40, 50}));
  // A hood that is no group stays where it is.
  Person h = fx.load(2, {car_goal(0, 2)});
  hg::hood_vehicle_tick(h, fx.w, fx.run);
  EXPECT_EQ(h.pos, (formats::save::objects::Pos{4, 5, 48, 48}));
}

TEST(HoodbaseVehicleTick, RidesWithoutDoorsAndGetsOutAtTheCar) {
  Seen s;
  Fx fx;
  fx.door(1, false);  // not waited for
  Person p = fx.load(1, {car_goal(0, 1)});
  hg::hoodbase_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 2);
  EXPECT_TRUE(fx.off_map(1));
  p.tick_counter = 7;
  for (int i = 0; i < 2; ++i) tick_with_message(p, fx.w, [&] { hg::hoodbase_vehicle_tick(p, fx.w, fx.run); });
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"deliver 1 8"}));
  std::erase_if(fx.w.obj_mut(1).links, [](const auto& l) { return l.field == "+0x48"; });
  p.goals.front().set_u8(hg::CAR_PHASE, 3);
  hg::hoodbase_vehicle_tick(p, fx.w, fx.run);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{3, 4, 40, 50}));
  EXPECT_FALSE(fx.off_map(1));
  // Without goals the engine starts the next goal: one draw for a person with a route.
  const auto before = fx.w.rng.state;
  hg::hoodbase_vehicle_tick(p, fx.w, fx.run);
  EXPECT_NE(fx.w.rng.state, before);
}

TEST(CivilianVehicleTick, GetsOutAtOnceAndWalksOn) {
  Fx fx;
  fx.streets();
  sim::vehicles::car_riders::add_passenger(fx.w, 0, 4);
  Person p = fx.load(4, {car_goal(0, 1)});
  p.flags64 |= 1u << 18;  // a gang person's start would rest his look at 7
  const Starts st(fx.w, {&p});
  hg::civilian_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 3);
  EXPECT_TRUE(fx.off_map(4));
  EXPECT_EQ(fx.stubs.count("0x622410 vehicle stop list +0x164 (tram riders not modelled: not found, phase 3)"), 1u);

  sim::people::set_order_flags(*p.head, 0x0004);  // the mode bit
  p.head->order_type = 5;
  hg::civilian_vehicle_tick(p, fx.w, fx.run);
  EXPECT_FALSE(fx.off_map(4));
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{3, 4, 40, 50}));  // followed the car
  EXPECT_TRUE(sim::vehicles::car_riders::passengers(fx.w, 0).empty());
  EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{12, 13, 48, 48}));
  EXPECT_EQ(p.head->order_type, 0);
  EXPECT_EQ(sim::people::order_flags(*p.head), 0x0084);
  EXPECT_TRUE(fx.markers.planned.contains({4, 7}));
  // Walks from the car to the order's place, by the order's kind and mode bits.
  EXPECT_EQ(path_fx::planned(p), "12,13 1 1");
  // The walk starts through the goal engine's own start, not a gang
  // person's: the look stays.
  EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{4});
  EXPECT_EQ(p.action, p.goals.front().u8(0x10));
  EXPECT_EQ(p.look, 0);
}

TEST(GangsterVehicleTick, TheDriverWaitsForHisSquadThenDrives) {
  Fx fx;
  fx.give(2, {car_goal(0, 2)});
  Goal compound = Goal::make(sim::world::goals::kind::COMPOUND);
  compound.sub = {car_goal(0, 1)};
  fx.give(3, {compound});
  Person p = fx.load(1, {car_goal(0, 1)});
  const Starts st(fx.w, {&p});
  // The car's drive plan is arriving at (9, 9): sent on, it keeps that stop
  // and hands it back.
  auto* car = fx.w.obj_mut(0).data.vehicle();
  car->drive_plan = formats::save::objects::vehicle::DrivePlan{4, std::nullopt};
  car->pos = {9, 9, 48, 48};
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 1);  // member 3 is still getting in
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{0, 1}));
  EXPECT_FALSE(fx.off_map(1));

  compound.sub.front().set_u8(hg::CAR_PHASE, 2);
  fx.give(3, {compound});
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 2);
  EXPECT_TRUE(fx.off_map(1));
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{255, 255}));
  EXPECT_EQ(sim::vehicles::car_riders::passengers(fx.w, 0), (std::vector<ObjId>{1}));
  EXPECT_EQ(p.goals.front().pos(hg::CAR_DEST), (formats::save::objects::Pos{9, 9, 48, 48}));  // moved by the car
  EXPECT_EQ(fx.w.car_targets.at(0), Pos::at(12, 13, 48, 48));  // the car was sent there
  EXPECT_TRUE(st.ids({&p}).empty());

  fx.w.obj_mut(0).data.vehicle()->list_b = {3, 3};
  // Riding, he takes the hood's tick: his sightings run down and his
  // counter moves on.
  p.tick_counter = 0;
  p.seen_by_gang[2] = 5;
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{255, 255}));
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{3, 4, 40, 50}));
  EXPECT_EQ(p.seen_by_gang[2], 4);
  EXPECT_EQ(p.tick_counter, 1);
  EXPECT_TRUE(st.ids({&p}).empty());
}

TEST(GangsterVehicleTick, APassengerLeavesTheCarToTheDriver) {
  Fx fx;
  fx.give(2, {car_goal(0, 2)});
  fx.give(3, {car_goal(0, 3)});
  Person p = fx.load(1, {car_goal(0, 1)});
  const Starts st(fx.w, {&p});
  p.head->f_49 = 0x80;
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 2);
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{0, 1}));
  EXPECT_TRUE(sim::vehicles::car_riders::passengers(fx.w, 0).empty());
  EXPECT_TRUE(st.ids({&p}).empty());
}

TEST(GangsterVehicleTick, ARoutePartnerStillGettingInHoldsTheStart) {
  Fx fx;
  fx.w.obj_mut(1).links.push_back({"route.+0x1C", {0, 0, 0}, To{4}});
  fx.give(2, {car_goal(0, 2)});
  fx.give(3, {car_goal(0, 2)});
  fx.give(4, {car_goal(0, 1)});
  fx.flags.entries.resize(5);
  fx.flags.entries[4] = {1, 0x80000};
  Person p = fx.load(1, {car_goal(0, 1)});
  p.head->order_type = 20;
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 1);
  fx.flags.entries[4] = {0, 0};  // the partner is not waited for
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.front().u8(hg::CAR_PHASE), 2);
}

TEST(GangsterVehicleTick, GetsOutWhenTheSquadIsOutThenHandsOnTheOrder) {
  Fx fx;
  fx.streets();
  sim::vehicles::car_riders::add_passenger(fx.w, 0, 1);
  fx.w.unlink_from_map(1);
  fx.give(2, {car_goal(0, 3)});
  fx.give(3, {});
  fx.car_to({5, 6, 10, 20});
  Person p = fx.load(1, {car_goal(0, 3), Goal::make(1)});
  sim::people::set_order_flags(*p.head, 0x0080);
  const Starts st(fx.w, {&p});
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.goals.size(), 2u);  // member 2 is still in the car
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{0, 1}));
  fx.give(2, {Goal::make(1)});
  hg::gangster_vehicle_tick(p, fx.w, fx.run);
  // The car goal is done; he walks on to the order's place before the rest.
  EXPECT_EQ(path_fx::planned(p, 1), "12,13 1 0");
  EXPECT_EQ(p.goals.back().kind(), 1);
  EXPECT_FALSE(fx.off_map(1));
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{5, 6, 10, 20}));
  EXPECT_TRUE(sim::vehicles::car_riders::passengers(fx.w, 0).empty());
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{255, 255}));
  EXPECT_TRUE(fx.markers.planned.contains({1, 7}));
  // The squad takes his order and starts its walk; he does not start.
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{2, 3}));
  for (const ObjId m : {2u, 3u}) {
    const Person q = *Person::load(fx.w, m);
    EXPECT_EQ(q.action, q.goals.front().u8(0x10)) << m;  // his first walk's
  }
  for (const ObjId m : {2u, 3u}) EXPECT_EQ(Person::load(fx.w, m)->head, p.head) << m;
}

TEST(GangsterVehicleTick, AFarWalkOfMode18KeepsItsCompoundGoal) {
  for (std::int16_t target_x : {5, 12}) {
    Fx fx;
    fx.car_to({5, 6, 10, 20});
    Person p = fx.load(1, {car_goal(0, 3), Goal::make(sim::world::goals::kind::COMPOUND)});
    p.head->order_type = 18;
    p.head->pos_14 = {target_x, 6, 10, 20};
    hg::gangster_vehicle_tick(p, fx.w, fx.run);
    const bool planned = fx.markers.planned.contains({1, 7});
    EXPECT_EQ(planned, target_x == 5) << target_x;  // 7 tiles away is more than 575 fine units
  }
}

TEST(VehicleTicks, DoorBytesOfTrucksAndCarsOnly) {
  Fx fx;
  sim::law::patrol::car_doors::request(fx.w, 0, 2);  // beyond its doors
  sim::law::patrol::car_doors::request(fx.w, 0, 0);
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{1, 0}));
  sim::law::patrol::car_doors::close_all(fx.w, 0);
  EXPECT_EQ(fx.doors(), (std::vector<std::uint8_t>{255, 255}));
  const auto person_before = fx.w.obj(1);
  sim::law::patrol::car_doors::request(fx.w, 1, 0);
  sim::law::patrol::car_doors::close_all(fx.w, 1);
  sim::law::patrol::car_doors::close_all(fx.w, 99);
  EXPECT_EQ(fx.w.obj(1), person_before);
}

TEST(VehicleTicks, StreetKindAtAPoint) {
  Fx fx;
  fx.map.tiles[2].kind = 1;
  EXPECT_EQ(hg::street_kind_at(fx.map, Pos::at(5, 6, 0, 0)), 7);
  EXPECT_EQ(hg::street_kind_at(fx.map, Pos::at(2, 0, 0, 0)), 41);
  EXPECT_EQ(hg::street_kind_at(fx.map, Pos::at(-1, 0, 0, 0)), 54);
  EXPECT_EQ(hg::street_kind_at(fx.map, Pos::at(0, 20, 0, 0)), 54);
}

}  // namespace
