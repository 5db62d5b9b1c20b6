// A gangster and his squad sent somewhere by car, on a small city with the
// real path planner and goal start (read back with start_fx). Without a car
// link nobody asks for a door and each walk ends where it starts; with one,
// each boarder walks to his door (without a door table, the car's place).
#include "sim/vehicles/gangster_drive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/world/map.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/world.hpp"
#include "sim/support/path_fx.hpp"
#include "sim/support/start_fx.hpp"

namespace {

namespace gd = sim::vehicles::gangster_drive;
namespace kind = sim::world::goals::kind;
using sim::world::Pos;
using sim::world::goals::Goal;
using sim::world::goals::GoalList;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
using sim::world::object::To;

constexpr std::string_view NO_CAR = "Gangster_drive: in a car without a car +0x154 (original: NULL Vehicle_go_to)";

using start_fx::Starts;

using world_fx::person;

// A car (0), a leader (1) with the squad members 2 and 3, on a street city.
struct Fx {
  World w;
  sim::world::map::Map map;
  sim::people::Stubs stubs;
  sim::combat::arrest_marker::Markers markers;
  sim::world::FlagTable flags;
  std::uint16_t counter = 0;
  PeopleRun run;

  explicit Fx(bool car_link) : w(city_fx::city_of(4, 4)) {
    auto car = world_fx::obj(Class::Car, 50);
    car.data.vehicle()->base.pos = {3, 4, 40, 50};
    auto leader = person(Class::Hood, 3, 5);
    if (car_link) leader.links.push_back({"+0x154", {0, 0, 0}, To{0}});
    leader.children.push_back({"hoods", {2, 3}});
    w.objects = sim::world::object_store::ObjectStore(
        {car, leader, person(Class::Hood, 4, 5), person(Class::Hood, 5, 5)});
    w.build_tile_people();
    w.sync_all_tiles();
    map = w.place_map();
    run.tables.map = &map;
    run.stubs = &stubs;
    run.markers = &markers;
    run.flags = &flags;
    run.route_counter = &counter;
  }
  // Two doors: the car's next-door byte hands out 1, 0, 1.
  void two_doors() {
    auto* car = w.obj_mut(0).data.vehicle();
    car->list_a = {255, 255};
    car->list_b = {0, 0};
    car->f_24 = 0;
  }
  Person load(ObjId id, GoalList goals = {}) {
    Person p = *Person::load(w, id);
    p.goals = std::move(goals);
    return p;
  }
};

Goal car_goal(std::uint32_t ref, std::uint8_t state) {
  Goal g = Goal::make(kind::CAR);
  g.set_u32(0x08, ref);
  g.set_u8(0x0C, state);
  return g;
}

TEST(GangsterDrive, TheSquadWalksToTheCarGoalWithoutACar) {
  Fx f(false);
  const Pos target = Pos::at(12, 13, 48, 48);
  Person leader = f.load(1, {Goal::make(kind::WALK), Goal::make(kind::WALK)});
  EXPECT_EQ(gd::car(f.w, 1), std::nullopt);
  const Starts st(f.w, {&leader});
  gd::drive(leader, f.w, f.run, target);
  // Each walk ends where it starts, with no car to walk to: no walk, no
  // draw; the three starts draw once each.
  EXPECT_EQ(st.ids({&leader}), (std::vector<ObjId>{1, 2, 3}));
  EXPECT_EQ(st.draws(), 3u);
  auto check = [&](const GoalList& goals) {
    ASSERT_EQ(goals.size(), 1u) << "the old goals are replaced";
    const Goal& car = goals[0];
    EXPECT_EQ(car.kind(), kind::CAR);
    EXPECT_EQ(car.u32(0x08), 0u);
    EXPECT_EQ(car.u8(0x16), 0u);
    Goal want = Goal::make(kind::CAR);
    want.set_u32(0x08, 0);
    want.set_pos(0x10, target.to_saved());
    want.set_u8(0x16, 0);
    EXPECT_EQ(car, want);
  };
  check(leader.goals);
  check(Person::load(f.w, 2)->goals);
  check(Person::load(f.w, 3)->goals);
}

TEST(GangsterDrive, WithACarEachWalksToTheDoorPickedForHim) {
  Fx f(true);
  f.two_doors();
  const Pos target = Pos::at(12, 13, 48, 48);
  Person leader = f.load(1, {Goal::make(kind::WALK), Goal::make(kind::WALK)});
  const Starts st(f.w, {&leader});
  gd::drive(leader, f.w, f.run, target);
  EXPECT_EQ(st.ids({&leader}), (std::vector<ObjId>{1, 2, 3}));
  EXPECT_EQ(f.w.obj(0).data.vehicle()->f_24, 1);
  // Each boarder walks to the door picked for him, then takes the car; only
  // the walk just before the car goal of the drive's first boarder is marked.
  auto check = [&](const Person& p, std::uint8_t door_no, bool first_walk_marked) {
    SCOPED_TRACE(p.id);
    ASSERT_GE(p.goals.size(), 2u);
    EXPECT_EQ(path_fx::planned(p, 1), "3,4 0 0");
    const std::size_t last_walk = p.goals.size() - 2;
    for (std::size_t i = 0; i <= last_walk; ++i)
      EXPECT_EQ((p.goals[i].raw[4] & 1) != 0, first_walk_marked && i == last_walk) << i;
    Goal want = Goal::make(kind::CAR);
    want.set_u32(0x08, 1);  // the car's slot + 1
    want.set_pos(0x10, target.to_saved());
    want.set_u8(0x16, door_no);
    EXPECT_EQ(p.goals.back(), want);
  };
  check(leader, 1, true);
  check(*Person::load(f.w, 2), 0, false);
  check(*Person::load(f.w, 3), 1, false);
}

TEST(GangsterDrive, ANestedListTakesTheWalkAndTheCarGoal) {
  Fx f(true);
  f.two_doors();
  Goal outer = Goal::make(kind::COMPOUND);
  outer.sub = {Goal::make(kind::WALK)};
  Person p = f.load(1, {outer});
  bool marked = false;
  gd::board(p, f.w, f.run, ObjId{0}, Pos::at(9, 9, 48, 48), Pos::at(3, 5, 48, 48), marked);
  ASSERT_EQ(p.goals.size(), 1u);
  ASSERT_EQ(p.goals[0].kind(), kind::COMPOUND);
  Person nested = p;
  nested.goals = p.goals[0].sub;
  ASSERT_GE(nested.goals.size(), 2u);
  EXPECT_EQ(path_fx::planned(nested, 1), "3,4 0 0");
  EXPECT_EQ(nested.goals.back().kind(), kind::CAR);
  EXPECT_EQ(nested.goals[nested.goals.size() - 2].raw[4] & 1, 1);
  EXPECT_TRUE(marked);
  // A second board of the same drive marks nothing.
  Person q = f.load(2);
  gd::board(q, f.w, f.run, ObjId{0}, Pos::at(9, 9, 48, 48), Pos::at(3, 5, 48, 48), marked);
  ASSERT_GE(q.goals.size(), 2u);
  EXPECT_EQ(path_fx::planned(q, 1), "3,4 0 0");
  for (std::size_t i = 0; i + 1 < q.goals.size(); ++i) EXPECT_EQ(q.goals[i].raw[4] & 1, 0) << i;
}

TEST(GangsterDrive, AboardTheCarIsSentOn) {
  const Pos target = Pos::at(12, 13, 48, 48);
  {
    Fx f(true);
    EXPECT_EQ(gd::car(f.w, 1), ObjId{0});
    // The car's drive plan is arriving: sent on, it only takes the target.
    f.w.obj_mut(0).data.vehicle()->drive_plan = formats::save::objects::vehicle::DrivePlan{4, std::nullopt};
    Person p = f.load(1, {car_goal(1, 1)});
    const Starts st(f.w, {&p});
    gd::drive(p, f.w, f.run, target);
    EXPECT_EQ(f.w.car_targets.at(0), target);
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_EQ(p.goals.size(), 1u) << "the goals stay";
  }
  {
    // Nested under a compound head too; without a car only the note counts.
    Fx f(false);
    Goal outer = Goal::make(kind::COMPOUND);
    outer.sub = {car_goal(1, 2)};
    Person p = f.load(1, {outer});
    const Starts st(f.w, {&p});
    gd::drive(p, f.w, f.run, target);
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_TRUE(f.w.car_targets.empty());
    EXPECT_EQ(f.stubs.count(NO_CAR), 1u);
  }
  {
    // A car goal in state 3 boards again: a fresh car goal.
    Fx f(false);
    Person p = f.load(1, {car_goal(1, 3)});
    const Starts st(f.w, {&p});
    gd::drive(p, f.w, f.run, target);
    EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{1, 2, 3}));
    ASSERT_EQ(p.goals.size(), 1u);
    EXPECT_EQ(p.goals[0].u32(0x08), 0u);
    EXPECT_EQ(p.goals[0].u8(0x0C), Goal::make(kind::CAR).u8(0x0C));
  }
}

}  // namespace
