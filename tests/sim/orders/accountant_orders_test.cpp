/*
 * Drives an accountant's orders one tick at a time on small fixture worlds and checks the phase,
 * flags, goals and links each tick leaves behind. An order travels from the waiting queue (links
 * "routes_88") to the current head ("route") and, once ended, to the filed list ("routes_fc"); its
 * links have to be renamed and renumbered along with it. Goals are never carried out here: a test
 * empties them by hand to say that a walk is over, and the next tick then takes the next phase.
 * The order of the ticks therefore matters, since each builds on the state left by the one before.
 */
#include "sim/orders/accountant/accountant_orders.hpp"

#include <gtest/gtest.h>

#include "staff_fx.hpp"

namespace {

using namespace staff_fx;
namespace acc = sim::orders::accountant;

TEST(AccountantLoop, GoesHomeWhenIdleAwayFromHome) {
  struct Case {
    const char* what;
    std::uint8_t life;
    std::int16_t x;
    bool gang, no_return, order;
  };
  // Each refused row differs from the first row in one condition: already on column 7, life byte
  // 2, no gang link, or the 0x80 mark. Life byte 4 still gets the order.
  const std::vector<Case> cases = {
      {"one tile away", 0, 8, true, false, true},    {"life byte 4", 4, 8, true, false, true},
      {"at home", 0, 7, true, false, false},         {"life byte 2: base tick only", 2, 8, true, false, false},
      {"no gang link", 0, 8, false, false, false},   {"no-return mark", 0, 8, true, true, false},
  };
  for (const auto& c : cases) {
    Acc f;
    if (!c.gang) f.w.obj_mut(f.a).links.clear();
    Person p = f.load(f.a);
    // Going home is for an idle person only, so no current order may be left over from loading.
    p.head.reset();
    p.bits_24b = c.life;
    p.pos.x = c.x;
    if (c.no_return) p.hood_flags |= 0x80;
    acc::tick(p, f.w, f.run);
    ASSERT_EQ(p.head.has_value(), c.order) << c.what;
    if (!c.order) continue;
    EXPECT_EQ(p.head->order_type, 16) << c.what;
    EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{7, 7, 48, 48})) << c.what;
  }
}

TEST(AccountantLoop, WalksToTheTargetUnlessHeHasALiveCar) {
  for (bool removed : {false, true}) {
    Acc f;
    const ObjId car = f.give_car();
    // Only the dead set changes here, so a removed car has to be recognised through it and then
    // counts as no car.
    if (removed) f.w.dead.insert(car);
    Person p = f.order(0);
    // Planning a trip must not move him; the position is compared again after the order has ended.
    const auto from = p.pos;
    const Starts st(f.w, {&p});
    acc::tick(p, f.w, f.run);  // phase 0: go
    EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
    EXPECT_EQ(f.note(acc::NOTE_GO_WITH_CAR), removed ? 0u : 1u);
    // Only his own walk starts; a car trip starts nobody.
    EXPECT_EQ(st.ids({&p}), removed ? std::vector<ObjId>{p.id} : std::vector<ObjId>{});
    if (removed) {
      EXPECT_EQ(path_fx::planned(p), "9,9 0 0");
    } else {
      for (const auto& r : path_fx::runs(p)) EXPECT_FALSE(r.starts_with("walk ")) << r;
    }
    EXPECT_EQ(f.run.markers->planned.contains({f.a, 40}), removed);
    p.goals.clear();  // the walk is over
    // The order takes two ticks to finish: this one sets DONE, the next one files it and empties
    // the head.
    acc::tick(p, f.w, f.run);
    EXPECT_EQ(flags_of(p) & fl::DONE, fl::DONE);
    acc::tick(p, f.w, f.run);  // ended and filed; home is away: nothing queued, no new order yet
    EXPECT_FALSE(p.head);
    EXPECT_EQ(p.pos, from);
    EXPECT_EQ(f.w.obj(f.a).data.get<Class::Accountant>()->routes.size(), 1u);
  }
}

TEST(AccountantLoop, UnknownTypesEndAtOnceAndAGotoWithoutTargetIsDropped) {
  Acc f;
  f.w.obj_mut(f.a).links.push_back(world_fx::link("route.+0x1C", To{LEADER}));
  Person p = f.order(0);
  // A negative column means no target. Such an order is dropped within one tick, its target link
  // goes too, and nothing is filed.
  p.head->pos_14.x = -1;
  acc::tick(p, f.w, f.run);
  EXPECT_FALSE(p.head);
  EXPECT_TRUE(links_of(f.w, f.a).empty());
  EXPECT_TRUE(f.w.obj(f.a).data.get<Class::Accountant>()->routes.empty());  // not filed
  // Unlike the dropped goto, an order of an unknown type is filed when it ends, so the filed list
  // grows to one.
  Person q = f.order(7);
  acc::tick(q, f.w, f.run);
  EXPECT_FALSE(q.head);
  EXPECT_EQ(f.w.obj(f.a).data.get<Class::Accountant>()->routes.size(), 1u);
}

TEST(AccountantLoop, AuditFromApproachToTheLinkAndTheEndlessWait) {
  for (bool car : {false, true}) {
    Acc f;
    if (car) f.give_car();
    f.w.obj_mut(f.a).links.push_back(world_fx::link("route.+0x1C", To{LEADER}));
    f.w.player_gang = 1;
    const std::uint16_t P = fl::PLANNED | fl::PRIORITY;
    // The order starts with an all-zero position, so the (6, 6) checked after the first tick can
    // only come from the approach step.
    Person p = f.order(36, P, Pos::at(0, 0, 0, 0));
    // Used only from phase 3 on: the wait runs 2, 1, 1 and -2 under speeds 1, 0 and 3.
    p.head->countdown = 2;
    const Starts st(f.w, {&p});
    // A copy of the generator, to show that the approach draws from it.
    const auto rng = f.w.rng;
    acc::tick(p, f.w, f.run);  // approach: the street spot of the house, then the walk there
    EXPECT_EQ(p.head->pos_14, (formats::save::objects::Pos{6, 6, 48, 48}));
    EXPECT_EQ(fl::phase_of(flags_of(p)), 1);
    EXPECT_NE(f.w.rng.state, rng.state);
    // Only his own walk starts; a car trip starts nobody.
    EXPECT_EQ(st.ids({&p}), car ? std::vector<ObjId>{} : std::vector<ObjId>{p.id});
    if (car) {
      for (const auto& r : path_fx::runs(p)) EXPECT_FALSE(r.starts_with("walk ")) << r;
    } else {
      EXPECT_EQ(path_fx::planned(p), "6,5 0 0");
    }
    p.goals.clear();
    acc::tick(p, f.w, f.run);  // the last steps: a straight walk from where he stands
    EXPECT_EQ(fl::phase_of(flags_of(p)), 2);
    ASSERT_FALSE(p.goals.empty());
    for (const auto& g : p.goals) EXPECT_EQ(g.kind(), goals::kind::WALK);
    p.goals.clear();
    // Arrival is judged by the kind of the tile, so it is set just before the arriving tick.
    f.tile(6, 6).kind = 2;
    acc::tick(p, f.w, f.run);  // arrival
    std::vector<Link> ties;
    // All links are scanned rather than one looked up, so that a second tie would also fail the
    // comparison.
    for (const auto& l : f.w.obj(f.a).links)
      if (l.field == "+0xF4") ties.push_back(l);
    // With the car the same tile gives no tie. The order is done while still in phase 2, too early
    // for the end report.
    if (car) {
      EXPECT_TRUE(ties.empty());
      EXPECT_EQ(flags_of(p) & fl::DONE, fl::DONE);
      EXPECT_EQ(fl::phase_of(flags_of(p)), 2);
      acc::tick(p, f.w, f.run);
      EXPECT_FALSE(p.head);
      EXPECT_TRUE(log_of(f.w, 1).empty());  // no kind-11 report
      continue;
    }
    EXPECT_EQ(ties, (std::vector<Link>{world_fx::link("+0xF4", To{LEADER})}));
    EXPECT_EQ(fl::phase_of(flags_of(p)), 3);
    acc::tick(p, f.w, f.run);  // 2 - 1
    EXPECT_EQ(p.head->countdown, 1);
    f.w.speed = 0;
    acc::tick(p, f.w, f.run);  // speed 0 stands still
    EXPECT_EQ(p.head->countdown, 1);
    EXPECT_EQ(flags_of(p) & fl::DONE, 0);
    // The countdown drops by the speed and can jump past zero, so the end must not depend on
    // hitting 0 exactly.
    f.w.speed = 3;
    acc::tick(p, f.w, f.run);  // 1 - 3
    EXPECT_EQ(p.head->countdown, -2);
    EXPECT_EQ(flags_of(p) & fl::DONE, fl::DONE);
    // DONE does not release him from a completed audit: each tick with no goals left adds one
    // STAND goal and keeps the order.
    for (int i = 0; i < 2; ++i) {  // a finished audit only waits
      p.goals.clear();
      acc::tick(p, f.w, f.run);
      ASSERT_TRUE(p.head);
      ASSERT_EQ(p.goals.size(), 1u);
      EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
      EXPECT_EQ(p.goals.front().u8(10), 1);
    }
    acc::next_order(p, f.w, f.run);  // ended from outside: far enough for the end report
    const auto logged = log_of(f.w, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].kind, 11);
  }
}

TEST(AccountantLoop, AuditArrivalTileKindsAndAnchors) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    std::optional<sim::world::map::TilePos> anchor;
    std::uint8_t anchor_kind;
    bool tied;
  };
  // Without an anchor the tile's own kind decides. With one, the anchor's kind does: a kind-1 tile
  // passes through a kind-2 anchor, while a kind-2 tile fails when its anchor is off the map.
  const std::vector<Case> cases = {
      {"kind 1", 1, {}, 0, false},        {"kind 2", 2, {}, 0, true},
      {"kind 3", 3, {}, 0, true},         {"kind 9", 9, {}, 0, true},
      {"part of a kind-2 building", 1, sim::world::map::TilePos{7, 6}, 2, true},
      {"anchor off the map", 2, sim::world::map::TilePos{900, 6}, 0, false},
  };
  for (const auto& c : cases) {
    Acc f;
    f.w.obj_mut(f.a).links.push_back(world_fx::link("route.+0x1C", To{LEADER}));
    f.tile(6, 6).kind = c.kind;
    f.tile(6, 6).anchor = c.anchor;
    // The bound keeps the off-map anchor, column 900, from being looked up as a tile.
    if (c.anchor && c.anchor->first < 40) f.tile(c.anchor->first, c.anchor->second).kind = c.anchor_kind;
    // The phase sits above bit 10 of the flags, so 2 << 10 starts the order in phase 2 and a
    // single tick performs the arrival.
    Person p = f.order(36, 2 << 10, Pos::at(6, 6, 48, 48));
    acc::tick(p, f.w, f.run);
    EXPECT_EQ(fl::phase_of(flags_of(p)), c.tied ? 3 : 2) << c.what;
    EXPECT_EQ((flags_of(p) & fl::DONE) != 0, !c.tied) << c.what;
    EXPECT_EQ(f.w.obj(f.a).link("+0xF4").has_value(), c.tied) << c.what;
  }
}

TEST(AccountantLoop, AuditWithoutAGangsterTargetEndsAtOnce) {
  // 999 stands for no target link at all. A lieutenant is accepted and the order reaches phase 1;
  // a gang or a missing target ends it in phase 0.
  for (ObjId target : {LT, GANG, ObjId{999}}) {
    Acc f;
    if (target != 999) f.w.obj_mut(f.a).links.push_back(world_fx::link("route.+0x1C", To{target}));
    Person p = f.order(36);
    acc::tick(p, f.w, f.run);
    const bool lieutenant = target == LT;
    EXPECT_EQ((flags_of(p) & fl::DONE) != 0, !lieutenant) << target;
    EXPECT_EQ(fl::phase_of(flags_of(p)), lieutenant ? 1 : 0) << target;
  }
}

TEST(AccountantLoop, NextOrderFilesTheOrderAndRenumbersTheQueue) {
  Acc f;
  auto& o = f.w.obj_mut(f.a);
  // With one order filed already, the ending order goes to index 1, and its target link must carry
  // that index.
  o.data.get<Class::Accountant>()->routes = {queued(0, 1, {})};  // one order filed already
  o.data.part<person::HoodBase>()->routes = {queued(36, 21, {goals::kind::WALK, 4}), queued(16, 22, {}),
                                              queued(13, 23, {})};
  o.links.push_back(world_fx::link("route.+0x1C", To{LT}));
  o.links.push_back(world_fx::link("route.step", To{2}));
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{LEADER}, {0, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {0, 1, 0}));  // goal 1 is of kind 4: unbound
  // The first index of a queue link is the order's place. When the front order leaves, 1 becomes 0
  // here and 2 becomes 1 below, or the links would point at the wrong orders.
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{LT}, {1, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{3}, {2, 0, 0}));
  o.links.push_back(world_fx::link("+0xF4", To{LEADER}));
  Person p = f.order(0, 2 << 10);
  acc::next_order(p, f.w, f.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 36);
  ASSERT_EQ(p.goals.size(), 2u);
  EXPECT_EQ(p.goals[1].kind(), 4);
  EXPECT_EQ(p.goals[1].ref(), 0u);
  // The ended order keeps its target under the filed list, but its "route.step" link is gone, as
  // is the step link of the unbound goal.
  const std::vector<Link> want = {world_fx::link("routes_fc.+0x1C", To{LT}, {1, 0, 0}),
                                  world_fx::link("route.+0x1C", To{LEADER}, {0, 0, 0}),
                                  world_fx::link("routes_88.+0x1C", To{LT}, {0, 0, 0}),
                                  world_fx::link("routes_88.step", To{3}, {1, 0, 0})};
  EXPECT_EQ(links_of(f.w, f.a), want);
  EXPECT_EQ(f.w.obj(f.a).data.get<Class::Accountant>()->routes.size(), 2u);
  EXPECT_EQ(f.w.obj(f.a).data.get<Class::Accountant>()->routes[1].head.order_type, 0);
  EXPECT_EQ(f.w.obj(f.a).data.part<person::HoodBase>()->routes.size(), 2u);
  // Clearing keeps the tie and the gang.
  acc::clear_orders(f.w, f.a);
  EXPECT_TRUE(links_of(f.w, f.a).empty());
  EXPECT_TRUE(f.w.obj(f.a).link("+0xF4"));
  EXPECT_TRUE(f.w.obj(f.a).link("+0x74"));
  EXPECT_FALSE(f.load(f.a).head);
  EXPECT_TRUE(f.w.obj(f.a).data.get<Class::Accountant>()->routes.empty());
  EXPECT_TRUE(f.w.obj(f.a).data.part<person::HoodBase>()->routes.empty());
}

TEST(AccountantLoop, GiveOrderCompletesQueuesAndFindsDuplicates) {
  Acc f;
  f.w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = {3, 4, 10, 20};
  f.w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d6 = {5, 6, 30, 40};
  f.w.tables.crime_types.resize(37);
  // The value is wider than the 16-bit countdown, which keeps the low half: 0x12345 gives 0x2345.
  f.w.tables.crime_types[36].value1 = 0x12345;
  person::RouteHead audit;
  audit.order_type = 36;
  // The first result says whether he takes this type, the second whether an equal order was
  // already waiting. The head is completed in place, so later copies of it carry the filled-in
  // values.
  EXPECT_EQ(acc::give_order(f.w, f.a, audit, true, LEADER), (acc::Given{true, false}));
  EXPECT_EQ(audit.countdown, 0x2345);
  EXPECT_EQ(fl::get(audit) & fl::PLANNED, fl::PLANNED);
  EXPECT_EQ(f.w.obj(f.a).data.get<Class::Accountant>()->week_time, 12000u);
  person::RouteHead back;
  back.order_type = 16;
  EXPECT_EQ(acc::give_order(f.w, f.a, back, false, 0), (acc::Given{true, false}));
  EXPECT_EQ(back.pos_14, (formats::save::objects::Pos{3, 4, 10, 20}));
  // Twins of the queued orders: the second with its target at place 1.
  person::RouteHead again = audit;
  EXPECT_EQ(acc::give_order(f.w, f.a, again, true, LEADER), (acc::Given{true, true}));
  person::RouteHead other = audit;
  // The target is part of the comparison: the same audit aimed at somebody else is no twin.
  EXPECT_EQ(acc::give_order(f.w, f.a, other, true, LT), (acc::Given{true, false}));
  person::RouteHead targeted = back;
  EXPECT_EQ(acc::give_order(f.w, f.a, targeted, true, LT), (acc::Given{true, false}));
  person::RouteHead lie;
  lie.order_type = 13;
  // Dropping the links removes his gang and also the targets of the queued orders, which is why
  // target 0 matches in the last check.
  f.w.obj_mut(f.a).links.clear();
  EXPECT_EQ(acc::give_order(f.w, f.a, lie, false, 0), (acc::Given{true, false}));
  EXPECT_EQ(lie.pos_14, (formats::save::objects::Pos{}));  // no gang: kept
  // A type he does not know queues nothing, but a twin is still found.
  const auto queued_now = f.w.obj(f.a).data.part<person::HoodBase>()->routes.size();
  person::RouteHead unknown;
  unknown.order_type = 7;
  EXPECT_EQ(acc::give_order(f.w, f.a, unknown, false, 0), (acc::Given{false, false}));
  EXPECT_EQ(fl::get(unknown) & fl::PLANNED, fl::PLANNED);
  EXPECT_EQ(f.w.obj(f.a).data.part<person::HoodBase>()->routes.size(), queued_now);
  f.w.obj_mut(f.a).data.part<person::HoodBase>()->routes[0].head.order_type = 7;
  person::RouteHead twin = f.w.obj(f.a).data.part<person::HoodBase>()->routes[0].head;
  // The queued order has PLANNED set and this copy does not, yet it must still be found as a twin.
  fl::set(twin, 0);
  EXPECT_EQ(acc::give_order(f.w, f.a, twin, false, 0), (acc::Given{false, true}));
}

}  // namespace
