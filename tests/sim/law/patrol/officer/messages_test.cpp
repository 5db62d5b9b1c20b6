// The officers' message handlers: the boss's and the plain officer's
// answers, the car's arrival, the chase and the suspension of an order.
#include "sim/law/patrol/messages.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/officer_fx.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/orders.hpp"

namespace {

using namespace officer_fx;
namespace msg = sim::law::patrol::messages;
namespace off = sim::law::patrol::officer;
namespace squad = sim::law::patrol::squad;
namespace gk = sim::world::goals::kind;
using sim::world::goals::Goal;

Goal stand(std::uint16_t ticks) {
  Goal g = Goal::make(gk::STAND);
  g.set_u16(8, ticks);
  return g;
}

Goal car_goal(std::uint8_t stage) {
  Goal g = Goal::make(gk::CAR);
  g.set_u8(12, stage);
  return g;
}

void give(Fx& fx, ObjId id, std::uint8_t order, std::vector<Goal> goals) {
  auto p = fx.person(id);
  p.head = squad::RouteHead{};
  p.head->order_type = order;
  p.goals.assign(goals.begin(), goals.end());
  sim::world::Person::store(p, fx.w);
}

// "Move on" ends the stands of the boss and of his members, unless the
// boss escorts a prisoner (phase 2) on foot.
TEST(BossMessages, MoveOnEndsTheSquadsStands) {
  for (const bool escorting : {false, true}) {
    Fx fx;
    give(fx, fx.cop1, 0, {stand(50)});
    give(fx, fx.cop2, 0, {stand(50)});
    auto boss = fx.person(fx.detective);
    boss.head = squad::RouteHead{};
    boss.head->order_type = escorting ? squad::order::ESCORT : 0;
    if (escorting) squad::set_phase(boss, 2);
    boss.goals.assign(1, stand(50));
    msg::boss_message(boss, fx.w, fx.run, fx.cop1, 1, 0);
    const std::uint16_t left = escorting ? 50 : 1;
    EXPECT_EQ(boss.goals.front().u16(8), left) << escorting;
    for (const ObjId m : {fx.cop1, fx.cop2}) EXPECT_EQ(fx.person(m).goals.front().u16(8), left) << escorting;
  }
}

// The car arrives: the boss and his riding members leave it, and the
// prisoner hears of it.
TEST(BossMessages, CarArrivedLetsTheSquadOut) {
  Fx fx;
  give(fx, fx.cop1, 0, {car_goal(2)});
  give(fx, fx.cop2, 0, {stand(5)});
  auto boss = fx.person(fx.detective);
  boss.head = squad::RouteHead{};
  boss.goals.assign(1, car_goal(2));
  msg::boss_message(boss, fx.w, fx.run, fx.cop1, 6, 0);
  EXPECT_EQ(boss.goals.front().u8(12), 3);
  EXPECT_EQ(fx.person(fx.cop1).goals.front().u8(12), 3);
  EXPECT_EQ(fx.person(fx.cop2).goals.front().kind(), gk::STAND);
}

// A boarding or riding officer ignores every message; on foot "move on"
// ends his stand.
TEST(OfficerMessageHandler, BusyInACarIgnoresMessages) {
  struct Case {
    std::vector<Goal> goals;
    std::uint16_t left;
  };
  const Case cases[] = {{{car_goal(1), stand(40)}, 40}, {{car_goal(2), stand(40)}, 40}, {{stand(40)}, 1}};
  for (const auto& c : cases) {
    Fx fx;
    give(fx, fx.cop1, 0, c.goals);
    auto cop = fx.person(fx.cop1);
    off::officer_message(cop, fx.w, fx.run, fx.detective, 1, 0);
    EXPECT_EQ(cop.goals.back().u16(8), c.left);
  }
}

// A chase is a new numbered order at the target's place; the former order
// waits at the front of the boss's list, and a vehicle goal at the head
// stays with its note.
TEST(BossMessages, ChaseTakesANewOrderKeepingTheCarGoal) {
  Fx fx;
  const ObjId hood = fx.hood(9, 9);
  auto boss = fx.person(fx.detective);
  boss.head = squad::RouteHead{};
  boss.head->order_type = squad::order::PATROL;
  boss.head->order_id = 55;
  boss.goals.assign(1, car_goal(1));
  msg::chase(boss, fx.w, fx.run, hood, 0);
  ASSERT_TRUE(boss.head);
  EXPECT_EQ(boss.head->order_type, squad::order::CHASE);
  EXPECT_EQ(boss.head->order_id, 100);
  EXPECT_EQ(boss.head->pos_14.x, 9);
  EXPECT_EQ(boss.head->hire_kind, 1);
  EXPECT_EQ(fx.orders, 102) << "one number for the order, one more for taking it";
  ASSERT_FALSE(boss.goals.empty());
  EXPECT_EQ(boss.goals.front().kind(), gk::CAR);
  EXPECT_EQ(fx.notes.count(msg::NOTE_CAR_KEPT), 1u);
  const auto* list = off::order_list(fx.w, fx.detective);
  ASSERT_TRUE(list && !list->empty());
  EXPECT_EQ(list->front().head.order_id, 55);
  EXPECT_EQ(off::link_obj(fx.w, fx.detective, "route.+0x1C"), hood);
}

// The flags an order keeps for its resumption, by its kind.
TEST(BossMessages, SuspendedOrdersResetByKind) {
  struct Case {
    std::uint8_t kind, phase;
    bool done;
    std::uint8_t phase_after;
    bool done_after;
  };
  const Case cases[] = {
      {1, 3, true, 0, false},  {30, 1, true, 0, false}, {14, 4, true, 0, true}, {35, 2, false, 0, false},
      {33, 3, false, 2, false}, {33, 2, true, 2, true},  {33, 4, false, 0, false}, {32, 2, false, 2, false},
      {7, 5, true, 5, true},
  };
  for (const auto& c : cases) {
    Fx fx;
    auto boss = fx.person(fx.detective);
    boss.head = squad::RouteHead{};
    boss.head->order_type = c.kind;
    squad::set_phase(boss, c.phase);
    if (c.done) squad::set_done(boss);
    squad::store_flags(*boss.head, squad::flags(*boss.head) | 0x8000 | 0x0081);
    msg::suspend_order(boss, fx.w, fx.run);
    const auto* list = off::order_list(fx.w, fx.detective);
    ASSERT_TRUE(list && !list->empty());
    const std::uint16_t f = squad::flags(list->front().head);
    EXPECT_EQ((f >> 10) & 0x1F, c.phase_after) << int(c.kind) << " " << int(c.phase);
    EXPECT_EQ((f & 0x40) != 0, c.done_after) << int(c.kind) << " " << int(c.phase);
    EXPECT_EQ(f & 0x8081, 0x8081) << int(c.kind);
  }
}

TEST(BossMessages, PrisonerWithoutAnOrderIsCounted) {
  Fx fx;
  const ObjId hood = fx.hood(9, 9);
  auto h = fx.person(hood);
  h.head.reset();
  sim::world::Person::store(h, fx.w);
  fx.w.obj_mut(fx.detective).links.push_back(world_fx::link("+0xBC", world_fx::To{hood}));
  msg::prisoner_stands(fx.detective, fx.w, fx.run);
  EXPECT_EQ(fx.notes.count(msg::NOTE_PRISONER_NO_ORDER), 1u);
  give(fx, hood, 0, {});
  msg::prisoner_stands(fx.detective, fx.w, fx.run);
  ASSERT_FALSE(fx.person(hood).goals.empty());
  EXPECT_EQ(fx.person(hood).goals.front().u16(8), 12000);
}

}  // namespace
