/*
 * Checks how a squad's current order moves between the leader's working copy and his queue in the
 * world, and how it is replaced or handed to the squad. A planned order goes back to the front of
 * the queue with its phase reset by type, while an order taken on the street stays out of it. The
 * targets of orders are kept apart as links that carry the queue index, so a pop or a requeue has
 * to renumber them along with the queue.
 */
#include "sim/orders/gangster_orders.hpp"

#include <gtest/gtest.h>

#include "sim/combat/arrest_marker.hpp"
#include "sim/orders/order_steps.hpp"
#include "squad_fx.hpp"

namespace {

using namespace sim::orders::gangster_orders;
using namespace squad_fx;

// The phase sits in the flag word from bit 10 up, so phase 3 is 3 << 10. The table fixes when a
// requeue rewinds it: type 20 falls from 5 to 0 but keeps 7, and type 25 keeps 2 unless it
// repeats, when 2 rewinds and 4 stays. Type 1 is rewound and also marked done.
TEST(GangsterOrders, RequeuedPlannedOrdersResetByType) {
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;  // besides `planned`
    std::uint16_t phase;
    std::uint16_t want_phase;
    bool want_done;
  };
  const std::vector<Case> cases = {
      {1, 0, 3, 0, true},         {10, 0, 3, 3, false}, {33, 0, 3, 3, false},       {20, 0, 5, 0, false},
      {20, 0, 7, 7, false},        {25, 0, 1, 0, false}, {25, 0, 2, 2, false},       {25, fl::REPEAT, 2, 0, false},
      {25, fl::REPEAT, 4, 4, false}, {7, 0, 3, 0, false},
  };
  for (const auto& c : cases) {
    Fx fx;
    Person p = fx.with_order(LEADER, c.type, static_cast<std::uint16_t>(fl::PLANNED | c.flags | c.phase << 10));
    queue_current(p, fx.w, fx.run);
    EXPECT_FALSE(p.head);
    const auto& routes = fx.w.obj(LEADER).data.part<person::HoodBase>()->routes;
    ASSERT_EQ(routes.size(), 1u);
    const std::uint16_t f = fl::get(routes[0].head);
    EXPECT_EQ(fl::phase_of(f), c.want_phase) << int{c.type} << " phase " << c.phase;
    EXPECT_EQ((f & fl::DONE) != 0, c.want_done) << int{c.type};
    EXPECT_EQ(f & fl::REPEAT, c.flags & fl::REPEAT);
  }
}

// Without fl::PLANNED the order stays the current one and the queue remains empty.
TEST(GangsterOrders, AStreetOrderIsNotQueued) {
  Fx fx;
  Person p = fx.with_order(LEADER, 7, fl::PRIORITY);
  queue_current(p, fx.w, fx.run);
  EXPECT_TRUE(p.head);
  EXPECT_TRUE(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.empty());
}

// The queue's links through a pop, a requeue and a taken order.
TEST(GangsterOrders, QueueLinksFollowPopRequeueAndTake) {
  Fx fx;
  auto& o = fx.w.obj_mut(LEADER);
  auto first = queued(14, 21, {goals::kind::WALK});
  // An order has to be planned to be queued again, so the requeue below depends on this flag.
  fl::set(first.head, fl::PLANNED);
  o.data.part<person::HoodBase>()->routes = {first, queued(6, 22, {goals::kind::WALK, goals::kind::MOVE_TO})};
  o.links.push_back(world_fx::link("route.+0x1C", To{2}));
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{1}, {0, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{3}, {1, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {1, 1, 0}));
  Person p = fx.with_order(LEADER, 0);
  sim::orders::order_steps::drop_order_pop_queue(p, fx.w);
  // The popped entry's target becomes the current order's link, replacing the one to 2, and the
  // entry behind it moves from index 1 to 0, its step link included.
  EXPECT_EQ(links_of(fx.w, LEADER), (std::vector<Link>{world_fx::link("route.+0x1C", To{1}, {0, 0, 0}),
                                                       world_fx::link("routes_88.+0x1C", To{3}, {0, 0, 0}),
                                                       world_fx::link("routes_88.step", To{2}, {0, 1, 0})}));
  queue_current(p, fx.w, fx.run);
  // The requeue goes in at the front and undoes the shift: the entry behind is index 1 again.
  EXPECT_EQ(links_of(fx.w, LEADER), (std::vector<Link>{world_fx::link("routes_88.+0x1C", To{1}, {0, 0, 0}),
                                                       world_fx::link("routes_88.+0x1C", To{3}, {1, 0, 0}),
                                                       world_fx::link("routes_88.step", To{2}, {1, 1, 0})}));
  const std::uint16_t before = *fx.run.route_counter;
  TakenOrder t;
  t.head = fight_order(fx.run, 24, sim::world::Pos{5, 6, 48, 48});
  t.target = 3;
  t.goals = {goal(goals::kind::WALK)};
  take_order(p, fx.w, fx.run, t);
  EXPECT_EQ(*fx.run.route_counter, before + 2);  // the order's own serial and the unused one
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 24);
  EXPECT_EQ(fl::get(*p.head), fl::PRIORITY);
  std::vector<Link> want = {world_fx::link("routes_88.+0x1C", To{1}, {0, 0, 0}),
                            world_fx::link("routes_88.+0x1C", To{3}, {1, 0, 0}),
                            world_fx::link("routes_88.step", To{2}, {1, 1, 0}),
                            world_fx::link("route.+0x1C", To{3}, {0, 0, 0})};
  EXPECT_EQ(links_of(fx.w, LEADER), want);
  // The street order taken is dropped by the next requeue: only the planned one is back.
  queue_current(p, fx.w, fx.run);
  EXPECT_EQ(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.size(), 2u);
  Person::store(p, fx.w);
  EXPECT_EQ(links_of(fx.w, LEADER), want);
}

TEST(GangsterOrders, TakeOrderKeepsARideAtTheFront) {
  Fx fx;
  Person p = fx.with_order(LEADER, 0);
  // Of the old goals just the leading CAR survives; the WALK after it gives way to the new order's
  // goals.
  p.goals = {goal(goals::kind::CAR), goal(goals::kind::WALK)};
  TakenOrder t;
  t.head = fight_order(fx.run, 26, std::nullopt);
  t.goals = {goal(goals::kind::WATCH)};
  take_order(p, fx.w, fx.run, t);
  ASSERT_EQ(p.goals.size(), 2u);
  EXPECT_EQ(p.goals[0].kind(), goals::kind::CAR);
  EXPECT_EQ(p.goals[1].kind(), goals::kind::WATCH);
  EXPECT_EQ(fx.t.notes.count(NOTE_KEPT_RIDE), 1u);
}

TEST(GangsterOrders, CopyToSquadSkipsTheFallen) {
  Fx fx;
  Person dead = fx.with_order(2, 13);
  // This value of bits_24b makes member 2 one of the fallen, so he keeps his own order 13.
  dead.bits_24b = 2;
  fx.store(dead);
  Person none = fx.load(3);
  none.head.reset();
  fx.store(none);
  fx.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{4}));
  Person l = fx.with_order(LEADER, 21);
  l.goals = {marked_stand()};
  const std::uint16_t before = *fx.run.route_counter;
  const Starts st(fx.w, {&l});
  copy_order_to_squad(l, fx.w, fx.run);
  EXPECT_EQ(*fx.run.route_counter, before + 1);  // member 3 had no order
  for (ObjId id : {1u, 3u}) {
    Person m = fx.load(id);
    ASSERT_TRUE(m.head);
    EXPECT_EQ(m.head->order_type, 21) << id;
    EXPECT_EQ(m.goals.size(), 1u);
    // The leader's target link has to be copied along with the order, or the member would hold an
    // order without a target.
    EXPECT_EQ(fx.w.obj(id).link("route.+0x1C")->to(), std::optional<ObjId>{4});
  }
  EXPECT_EQ(fx.load(2).head->order_type, 13);
  // The members who took the order start its stand; the leader does not.
  EXPECT_EQ(st.ids({&l}), (std::vector<ObjId>{1, 3}));
  EXPECT_EQ(fx.load(1).action, 2);
}

}  // namespace
