/*
 * Checks how a car goal is taken out of goal lists: leave_goal on a leader's list, member_leave on
 * a member's, and take on a single compound goal. The helpers build the goals, the calls change
 * the list in place, and the marked flag, passed in as false by each test, reports a nested car
 * goal that was not first in its compound.
 */
#include "sim/vehicles/leave_car.hpp"

#include <gtest/gtest.h>

namespace {

namespace lc = sim::vehicles::leave_car;
namespace goals = sim::world::goals;
using sim::world::goals::Goal;

// State 1 is the value that keeps leave_goal from reporting a car and makes member_leave drop the
// goal.
Goal car_goal(std::uint32_t car, std::uint8_t state = 0) {
  Goal g = Goal::make(sim::world::goals::kind::CAR);
  g.set_u32(0x08, car);
  g.set_u8(0x0C, state);
  return g;
}
Goal walk() { return Goal::make(sim::world::goals::kind::WALK); }
Goal compound(sim::world::goals::GoalList sub) {
  Goal g = Goal::make(sim::world::goals::kind::COMPOUND);
  g.sub = std::move(sub);
  return g;
}

TEST(LeaveCar, CarGoalOfTheLeader) {
  struct Case {
    const char* what;
    sim::world::goals::GoalList list;
    bool left;
    std::uint32_t car;
    bool marked;
  };
  const Case cases[] = {
      {"a car goal at the head", {car_goal(5), walk()}, true, 5, false},
      {"a car goal in state 1", {car_goal(5, 1)}, false, 0, false},
      {"a walk", {walk()}, false, 0, false},
      {"nested first", {compound({car_goal(7), walk()})}, true, 7, false},
      {"nested later", {compound({walk(), walk(), car_goal(7)})}, true, 7, true},
      {"nested in state 1", {compound({car_goal(7, 1)})}, false, 0, false},
      {"nested none", {compound({walk()})}, false, 0, false},
      {"empty", {}, false, 0, false},
  };
  for (const Case& c : cases) {
    auto list = c.list;
    bool marked = false;
    EXPECT_EQ(lc::leave_goal(list, marked), (std::pair<bool, std::uint32_t>{c.left, c.car})) << c.what;
    EXPECT_EQ(marked, c.marked) << c.what;
    // The untouched c.list still tells where the goal began, since a nested goal has been moved to
    // the head of list by now. Testing c.left first keeps front() from being called on the empty
    // list.
    if (c.left && c.list.front().kind() == sim::world::goals::kind::COMPOUND) {
      ASSERT_EQ(list.size(), 2u) << c.what;
      EXPECT_EQ(list.front(), car_goal(7)) << c.what << ": moved to the head";
      // One walk is left either way: a car goal not first costs the nested list's head.
      EXPECT_EQ(list[1].sub.size(), 1u) << c.what;
    }
  }
}

TEST(LeaveCar, MembersGetOut) {
  // The car goal goes to the head of the member's list, or is dropped in state 1.
  for (std::uint8_t state : {0, 1}) {
    sim::world::goals::GoalList list{compound({car_goal(3, state), walk()})};
    bool marked = false;
    lc::member_leave(list, marked);
    // In state 0 the compound stays behind the moved goal, which makes two entries; in state 1 the
    // compound alone is left.
    EXPECT_EQ(list.size(), state == 1 ? 1u : 2u);
    EXPECT_FALSE(marked);
    if (state != 1) {
      EXPECT_EQ(list.front(), car_goal(3));
    }
  }
  sim::world::goals::GoalList plain{walk()};
  bool marked = false;
  lc::member_leave(plain, marked);
  EXPECT_EQ(plain, sim::world::goals::GoalList{walk()});
  EXPECT_EQ(lc::squad_list(sim::world::object::Class::PoliceSquad), "members");
  EXPECT_EQ(lc::squad_list(sim::world::object::Class::FbiLeader), "members");
  EXPECT_EQ(lc::squad_list(sim::world::object::Class::Actor), "hoods");
}

TEST(LeaveCar, TakingAMissingGoalIsAFault) {
  Goal c = compound({walk()});
  bool marked = false;
  // The call runs in a child process, so c and marked keep their values here; the message it dies
  // with must contain "car goal".
  EXPECT_DEATH(lc::take(c, 3, marked), "car goal");
}

}  // namespace
