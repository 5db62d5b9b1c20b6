// A squad's trip by car: boarding marks, riding off and leaving the car at
// its door.
#include "sim/law/patrol/movement.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/officer_fx.hpp"
#include "sim/people/services.hpp"

namespace {

using namespace officer_fx;
namespace squad = sim::law::patrol::squad;
namespace gk = sim::world::goals::kind;
using sim::world::Pos;
using sim::world::goals::Goal;

struct CarFx : Fx {
  ObjId car = 0;
  CarFx() {
    world_fx::Object c = world_fx::obj(Class::Car);
    auto* v = c.data.vehicle();
    v->base.pos = {5, 5, 48, 48};
    v->list_a = {255};
    v->list_b = {0};
    car = w.add_object(Class::Car, c.data);
  }
  void give(ObjId id, std::vector<Goal> goals) {
    auto p = person(id);
    p.head = squad::RouteHead{};
    p.goals.assign(goals.begin(), goals.end());
    sim::world::Person::store(p, w);
  }
  Pos at(ObjId id) { return Pos::from_saved(w.obj(id).data.entity()->pos); }
};

Goal car_goal(std::uint8_t stage) {
  Goal g = Goal::make(gk::CAR);
  g.set_u8(12, stage);
  g.set_pos(16, {12, 12, 48, 48});
  return g;
}

// The boss already stands at the door (no walk), so the mark passes to the
// first member with a walk; the second boarder's walk stays unmarked.
TEST(CarTrip, BoardingMarksTheFirstWalkBeforeAVehicleGoal) {
  CarFx fx;
  fx.w.obj_mut(fx.detective).children.push_back({"vehicle", {fx.car}});
  auto boss = fx.person(fx.detective);
  boss.head = squad::RouteHead{};
  squad::drive(boss, fx.w, fx.run, fx.car, Pos::at(12, 12, 48, 48));
  ASSERT_EQ(boss.goals.size(), 1u);
  EXPECT_EQ(boss.goals.front().kind(), gk::CAR);
  EXPECT_EQ(boss.goals.front().u32(8), fx.car + 1);
  const auto cop1 = fx.person(fx.cop1), cop2 = fx.person(fx.cop2);
  ASSERT_EQ(cop1.goals.size(), 2u);
  ASSERT_EQ(cop2.goals.size(), 2u);
  EXPECT_EQ(cop1.goals.front().sub_step() & 1, 1);
  EXPECT_EQ(cop2.goals.front().sub_step() & 1, 0);
  EXPECT_EQ(cop2.goals.back().kind(), gk::CAR);
}

// A police squad leaving a car whose door lies on a building tile stands on
// the door's place, drawing nothing; the boss walks on to the destination.
TEST(CarTrip, PoliceLeaveOntoTheDoorOfABuildingTile) {
  CarFx fx;
  fx.w.obj_mut(fx.detective).children.push_back({"vehicle", {fx.car}});
  fx.map.tiles[*fx.map.index(5, 5)].kind = 1;
  fx.give(fx.cop1, {Goal::make(gk::STAND)});
  fx.give(fx.cop2, {Goal::make(gk::STAND)});
  auto boss = fx.person(fx.detective);
  boss.head = squad::RouteHead{};
  boss.goals.assign(1, car_goal(3));
  auto rng = fx.w.rng;
  squad::leave_car(boss, fx.w, fx.run, boss.goals.front());
  // Nothing is drawn before the boss's walk on from the door: it is the walk
  // planned from the draws as they were before leaving.
  auto walk = fx.person(fx.detective);
  walk.goals.clear();
  const auto before = rng;
  sim::people::plan_path(fx.map, rng, walk, Pos::at(5, 5, 48, 48), Pos::at(12, 12, 48, 48), 0, 0, fx.w.faults.gm2);
  EXPECT_NE(rng, before);  // the walk draws, so a draw before it would show
  ASSERT_FALSE(walk.goals.empty());
  ASSERT_GE(boss.goals.size(), walk.goals.size());
  EXPECT_TRUE(std::equal(walk.goals.begin(), walk.goals.end(), boss.goals.begin()));
  EXPECT_EQ(Pos::from_saved(boss.pos), Pos::at(5, 5, 48, 48));
  EXPECT_EQ(fx.at(fx.cop1), Pos::at(5, 5, 48, 48));
  EXPECT_EQ(fx.at(fx.cop2), Pos::at(5, 5, 48, 48));
  EXPECT_EQ(fx.w.obj(fx.car).data.vehicle()->list_b, (std::vector<std::uint8_t>{255}));
}

// An FBI leader leaves alone: his agents stay where they stand; while a
// member still sits in the car the door is asked open and nobody moves.
TEST(CarTrip, FbiLeaderLeavesWithoutMovingHisAgents) {
  CarFx fx;
  const ObjId leader = fx.officer(Class::FbiLeader, 0x14, 3, 3), agent = fx.officer(Class::FbiAgent, 0x13, 8, 8);
  fx.w.obj_mut(leader).children.push_back({"members", {agent}});
  fx.w.obj_mut(leader).children.push_back({"vehicle", {fx.car}});
  fx.give(agent, {car_goal(2)});
  auto boss = fx.person(leader);
  boss.head = squad::RouteHead{};
  boss.goals.assign(1, car_goal(3));
  squad::leave_car(boss, fx.w, fx.run, boss.goals.front());
  EXPECT_EQ(Pos::from_saved(boss.pos), Pos::at(3, 3, 48, 48));
  EXPECT_EQ(fx.w.obj(fx.car).data.vehicle()->list_b, (std::vector<std::uint8_t>{1}));

  fx.give(agent, {Goal::make(gk::STAND)});
  squad::leave_car(boss, fx.w, fx.run, boss.goals.front());
  EXPECT_EQ(Pos::from_saved(boss.pos), Pos::at(5, 5, 48, 48));
  EXPECT_EQ(fx.at(agent), Pos::at(8, 8, 48, 48));
  EXPECT_TRUE(boss.goals.empty() || boss.goals.front().kind() != gk::CAR);
}

}  // namespace
