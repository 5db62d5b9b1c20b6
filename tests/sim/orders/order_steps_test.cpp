/*
 * Tests how an order is stepped, ended and followed by the next one, and when a squad counts as
 * ready to go on. A Person is a working copy: changes to a member reach the world only through
 * store, while the one being stepped is passed by reference. A Starts recorder is made before the
 * call and afterwards tells whose goals were started and how many random draws were used. Alarms
 * are seen through a witness, either as something heard or as one extra draw.
 */
#include "sim/orders/order_steps.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "squad_fx.hpp"

namespace {

using namespace sim::orders::order_steps;
using namespace squad_fx;

// ---- dispatch ----

// A saved city around the squad, its leader hiding too well to be seen,
// and a rival squad leader at (7, 7) who hears any alarm around him: one at
// once shows as his spotting roll.
ObjId hidden_leader_watched(Fx& fx) {
  ring_city(fx.w);
  fx.w.obj_mut(LEADER).data.part<person::Hood>()->skills[4] = 100;
  return witness(fx.w, 7, 7);
}

// Types 32 and 255 lie past the last type with a step, so the fallback has to cover any byte value
// and not just the gaps between known types.
TEST(OrderSteps, TypesWithoutAStepEndTheOrder) {
  // Stepping such an order does what ending it does: same starts, alarms,
  // draws and world.
  for (std::uint8_t t : {3, 4, 5, 10, 11, 22, 32, 255}) {
    // Two fixtures built alike have the same random state, so the only difference between the runs
    // is the function called, and the draw counts can be compared directly.
    Fx stepped, ended;
    // Planned with Priority at phase 2 is the combination in which ending an order can both report
    // and notify, so a step that skipped either part would show in the comparison.
    Person a = stepped.with_order(LEADER, t, fl::PLANNED | fl::PRIORITY | 2 << 10);
    Person b = ended.with_order(LEADER, t, fl::PLANNED | fl::PRIORITY | 2 << 10);
    const Starts a_starts(stepped.w, {&a}), b_starts(ended.w, {&b});
    const ObjId a_by = hidden_leader_watched(stepped), b_by = hidden_leader_watched(ended);
    next_order(b, ended.w, ended.run);
    step(a, stepped.w, stepped.run);
    EXPECT_EQ(heard(stepped.run, a_by), heard(ended.run, b_by)) << int{t};
    EXPECT_EQ(a_starts.ids({&a}), b_starts.ids({&b})) << int{t};
    EXPECT_EQ(a_starts.draws(), b_starts.draws()) << int{t};
    EXPECT_FALSE(a.head) << int{t};
    EXPECT_TRUE(stepped.w.logs == ended.w.logs) << int{t};
    for (ObjId id : {0u, 1u, 2u, 3u})
      EXPECT_EQ(stepped.w.obj(id).data.part<person::Hood>()->b_2, ended.w.obj(id).data.part<person::Hood>()->b_2);
  }
}

TEST(OrderSteps, GotoWithoutTargetLeavesNoOrderAndNoStepRuns) {
  Fx fx;
  Person p = fx.with_order(LEADER, 0);
  // An x of -1 marks an order without a target; goto then ends the order instead of walking.
  p.head->pos_14.x = -1;
  const Starts st(fx.w, {&p});
  // No alarm: nothing queued, and no spotting roll among the draws.
  const ObjId by = hidden_leader_watched(fx);
  step(p, fx.w, fx.run);
  EXPECT_FALSE(p.head);
  EXPECT_TRUE(heard(fx.run, by).empty());
  EXPECT_TRUE(st.ids({&p}).empty());
  // Second case: a person with no order at all. The step must leave him so, and not give him a
  // return order as no_order would.
  Person none = fx.load(LEADER);
  none.head.reset();
  step(none, fx.w, fx.run);
  EXPECT_FALSE(none.head);
  EXPECT_TRUE(heard(fx.run, by).empty());
  EXPECT_TRUE(st.ids({&none}).empty());
  // The recorder was made before the first step, so zero covers both calls together.
  EXPECT_EQ(st.draws(), 0u);
}

TEST(OrderSteps, StepNamesShareOneTextForTypesWithoutAStep) {
  for (std::uint8_t t : {3, 4, 5, 10, 11, 22}) EXPECT_EQ(step_name(t), "Gangster_next_order 0x4C5D70");
  EXPECT_EQ(step_name(0), "Order_goto_step 0x4CB870");
  EXPECT_EQ(step_name(16), "Order_return_to_base_step 0x4CED60");
  EXPECT_EQ(step_name(31), "export step 0x4CB340");
  // Every kind with a word has a step of its own, and no two share one.
  std::set<std::string_view> names;
  for (const sim::world::OrderKindRow& r : sim::world::ORDER_KIND_ROWS) {
    const std::string_view n = step_name(static_cast<std::uint8_t>(r.kind));
    // Comparing two booleans checks both directions: a row without a word must give the shared
    // text, and a row with a word must not.
    EXPECT_EQ(n == "Gangster_next_order 0x4C5D70", r.word.empty()) << r.word;
    if (!r.word.empty()) {
      // insert returns false in second when the name is already in the set, which is how two kinds
      // sharing a step are caught.
      EXPECT_TRUE(names.insert(n).second) << n;
    }
  }
  EXPECT_EQ(step_name(32), "Gangster_next_order 0x4C5D70");
}

// ---- squad test ----

TEST(OrderSteps, SquadReadyByTheMembersHeadGoals) {
  // A compound goal counts as its first inner goal does, so the same inner goals are tried bare
  // and wrapped.
  auto compound_with = [](goals::Goal inner) {
    auto g = goal(goals::kind::COMPOUND);
    g.sub.push_back(std::move(inner));
    return g;
  };
  // The partner is at offset 8 and the stage at 12. At stage 7 the melee is over only if the
  // partner is 0; with partner 3 the member still holds the squad back.
  auto melee = [](std::uint32_t partner, std::uint8_t stage) {
    auto g = goal(goals::kind::MELEE);
    g.set_u32(8, partner);
    g.set_u8(12, stage);
    return g;
  };
  struct Case {
    const char* what;
    std::vector<goals::Goal> goals;
    std::uint8_t type;
    bool has_order;
    bool ready;
  };
  const std::vector<Case> cases = {
      {"no goals", {}, 0, true, false},
      {"marked wait", {marked_stand()}, 0, true, true},
      {"wait without the mark", {goal(goals::kind::STAND)}, 0, true, false},
      {"walk", {goal(goals::kind::WALK)}, 0, true, false},
      {"follow list on a marked wait", {compound_with(marked_stand())}, 0, true, true},
      {"follow list on a walk", {compound_with(goal(goals::kind::WALK))}, 0, true, false},
      {"watch", {goal(goals::kind::WATCH)}, 0, true, true},
      {"melee over", {melee(0, 7)}, 0, true, true},
      {"melee with a partner", {melee(3, 7)}, 0, true, false},
      {"riding", {goal(goals::kind::CAR)}, 0, true, false},
      {"member of type 4 is skipped", {}, 4, true, true},
      {"member without an order is skipped", {}, 0, false, true},
  };
  for (const auto& c : cases) {
    Fx fx;
    // Members 1 and 2 are made ready in every case, so the answer depends on member 3 alone.
    for (ObjId id : {1u, 2u}) {
      Person m = fx.with_order(id, 0);
      m.goals = {marked_stand()};
      fx.store(m);
    }
    Person m = fx.with_order(3, c.type);
    m.goals.assign(c.goals.begin(), c.goals.end());
    // Having no goals holds the squad back only while the member has an order: the first row is
    // not ready, the last one, with the order removed, is.
    if (!c.has_order) m.head.reset();
    // squad_ready gets only the world and an id, so a member that is not stored would be judged by
    // his old state.
    fx.store(m);
    EXPECT_EQ(squad_ready(fx.w, LEADER), c.ready) << c.what;
  }
}

TEST(OrderSteps, KidnapWaitsForAMarkedVictimsHeadGoal) {
  struct Case {
    const char* what;
    std::uint32_t status;
    std::vector<goals::Goal> goals;
    bool ready;
  };
  const std::vector<Case> cases = {
      {"victim walking", 0x08, {goal(goals::kind::WALK)}, false},
      {"victim waiting", 0x08, {marked_stand()}, true},
      {"victim without the mark", 0x00, {goal(goals::kind::WALK)}, true},
      {"victim without goals", 0x08, {}, true},
  };
  for (const auto& c : cases) {
    Fx fx;
    // With no members left, only the victim linked through "route.+0x1C" can make the leader wait.
    fx.w.obj_mut(LEADER).children.clear();
    fx.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{3}));
    Person l = fx.with_order(LEADER, 20);
    fx.store(l);
    Person v = fx.with_order(3, 0);
    // The status byte occupies bits 16 to 23 of hood_flags, so 0x08 becomes 0x80000.
    v.hood_flags |= c.status << 16;
    v.goals.assign(c.goals.begin(), c.goals.end());
    fx.store(v);
    EXPECT_EQ(squad_ready(fx.w, LEADER), c.ready) << c.what;
  }
}

TEST(OrderSteps, PushStopWaitStartsAMarkedWait) {
  Fx fx;
  Person p = fx.with_order(LEADER, 0);
  // A goal already in the list shows that the wait is put in front of it and does not replace it:
  // two goals remain.
  p.goals = {goal(goals::kind::WALK)};
  const Starts st(fx.w, {&p});
  push_stop_wait(p, fx.w, fx.run);
  ASSERT_EQ(p.goals.size(), 2u);
  EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
  // Byte 10 holds the mark that squad_ready looks for; an unmarked stand would leave the squad not
  // ready.
  EXPECT_EQ(p.goals.front().u8(10), 1);
  EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{0});
  EXPECT_EQ(p.action, 2);  // the stand's
  EXPECT_EQ(st.draws(), 1u);
}

// ---- the queue ----

TEST(OrderSteps, PoppingTheQueueRenumbersTheLinkPlaces) {
  Fx fx;
  auto& o = fx.w.obj_mut(LEADER);
  auto* hb = o.data.part<person::HoodBase>();
  // Three orders are queued. Popping takes the first with its goals, and the other two move up one
  // place, so the first number in the place of each of their links must drop by one.
  hb->routes = {queued(14, 21, {goals::kind::WALK, goals::kind::MOVE_TO, 4}), queued(6, 22, {}), queued(7, 23, {})};
  // This target belongs to the order being dropped. It must give way to the target of the popped
  // order, object 1, or the new order would point at object 2.
  o.links.push_back(world_fx::link("route.+0x1C", To{2}));
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{1}, {0, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{3}, {0, 1, 0}));  // binds goal 1 (kind 11)
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {0, 2, 0}));  // goal 2 is of kind 4: not bound
  o.links.push_back(world_fx::link("routes_88.step", To{1}, {0, 7, 0}));  // past the goals: dropped
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{3}, {1, 0, 0}));
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {2, 0, 0}));
  Person p = fx.with_order(LEADER, 0);
  const Starts st(fx.w, {&p});
  drop_order_pop_queue(p, fx.w);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 14);
  ASSERT_EQ(p.goals.size(), 3u);
  EXPECT_EQ(p.goals[0].ref(), 0u);
  // The step link at goal 1 names object 3 and the ref reads 4, one more than the id, which leaves
  // 0 to mean no reference, as in goal 0.
  EXPECT_EQ(p.goals[1].ref(), 4u);
  EXPECT_EQ(p.goals[2].kind(), 4);
  // Traced through: the queue target at place 0 becomes the current route's, place 1 becomes 0 and
  // place 2 becomes 1. The three step links of the popped order are gone, whether they were bound
  // or not.
  const std::vector<Link> want = {world_fx::link("route.+0x1C", To{1}, {0, 0, 0}),
                                  world_fx::link("routes_88.+0x1C", To{3}, {0, 0, 0}),
                                  world_fx::link("routes_88.step", To{2}, {1, 0, 0})};
  EXPECT_EQ(links_of(fx.w, LEADER), want);
  EXPECT_EQ(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.size(), 2u);
  EXPECT_TRUE(st.ids({&p}).empty());  // the new goals are not started here
}

TEST(OrderSteps, ClearQueueKeepsShortNames) {
  Fx fx;
  auto& o = fx.w.obj_mut(LEADER);
  o.data.part<person::HoodBase>()->routes = {queued(6, 1, {})};
  // This name is a prefix of the queue's own names without being one of them, so clearing has to
  // match "routes_88." in full, dot included.
  o.links.push_back(world_fx::link("routes_8", To{1}));
  o.links.push_back(world_fx::link("routes_88.+0x1C", To{1}));
  o.links.push_back(world_fx::link("routes_88.step", To{2}, {0, 1, 0}));
  sim::orders::order_wait::clear_queue_88(fx.w, LEADER);
  EXPECT_TRUE(fx.w.obj(LEADER).data.part<person::HoodBase>()->routes.empty());
  std::vector<std::string_view> names;
  for (const auto& l : fx.w.obj(LEADER).links) names.push_back(l.field);
  EXPECT_EQ(std::count(names.begin(), names.end(), "routes_8"), 1);
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto n) { return n.starts_with("routes_88."); }), 0);
}

// Joins the lists of one log slot, list by list, so a test can count and read messages without
// knowing which list they went to. The result is not in time order across lists.
std::vector<sim::world::message_log::LogMessage> log_of(const World& w, std::uint8_t slot) {
  std::vector<sim::world::message_log::LogMessage> out;
  for (const auto& list : w.logs.logs[slot].lists) out.insert(out.end(), list.begin(), list.end());
  return out;
}

TEST(OrderSteps, NextOrderReportsAndNotifiesByPlannedSilentAndPlanEnd) {
  struct Case {
    const char* what;
    std::uint16_t flags;
    std::uint16_t phase;
    bool report;
    bool notice;
  };
  const std::uint16_t P = fl::PLANNED | fl::PRIORITY;
  // A report needs Planned, Priority, no Silent and a phase that is far enough, which for type 0
  // means 2. A notice needs Planned alone, but a silent order gives one only with PLAN_END. Phase
  // therefore affects the report and never the notice.
  const std::vector<Case> cases = {
      {"planned, far enough", P, 2, true, true},
      {"planned, not far enough", P, 1, false, true},
      {"planned without Priority", fl::PLANNED, 2, false, true},
      {"silent", P | fl::SILENT, 2, false, false},
      {"silent with plan_end", P | fl::SILENT | fl::PLAN_END, 2, false, true},
      {"street order", fl::PRIORITY, 2, false, false},
  };
  for (const auto& c : cases) {
    Fx fx;
    Person p = fx.with_order(LEADER, 0, static_cast<std::uint16_t>(c.flags | c.phase << 10));
    const Starts st(fx.w, {&p});
    next_order(p, fx.w, fx.run);
    const auto logged = log_of(fx.w, 1);
    EXPECT_EQ(logged.size(), c.report ? 1u : 0u) << c.what;
    // EXPECT_EQ does not stop the test, so the emptiness check keeps logged[0] from reading past
    // an empty list after a failure.
    if (c.report && !logged.empty()) {
      EXPECT_EQ(logged[0].kind, 11);
      EXPECT_EQ(logged[0].detail, 0);
    }
    EXPECT_EQ(reschedule_asked(fx.w, LT), c.notice) << c.what;
    EXPECT_FALSE(p.head);
    // With no order left, the leader's start has nothing to start.
    EXPECT_TRUE(st.ids({&p}).empty()) << c.what;
    // Every member of the squad and the leader are marked.
    for (ObjId id : {0u, 1u, 2u, 3u}) EXPECT_EQ(fx.w.obj(id).data.part<person::Hood>()->b_2 & 1, 1) << id;
  }
}

// A job's end raises kind 20 at once on the 11 x 11 tiles around the
// leader, houses and street alike: a rival squad leader at the square's far
// corner draws his spotting roll there and then (the leader hides too well
// to be seen), one just past its edge does not, and nothing is queued.
TEST(OrderSteps, NextOrderRaisesTheAlarmSquareForJobsOnly) {
  // Each call builds its own world, so the draw counts start equal and differ only by what the
  // witness adds.
  const auto draws_with_witness = [](std::uint8_t type, std::int16_t x, std::int16_t y) {
    Fx fx;
    ring_city(fx.w);
    fx.w.obj_mut(LEADER).data.part<person::Hood>()->skills[4] = 100;
    const ObjId by = witness(fx.w, x, y);
    Person p = fx.with_order(LEADER, type);
    next_order(p, fx.w, fx.run);
    EXPECT_TRUE(heard(fx.run, by).empty()) << int{type};
    return fx.w.rng.drawn;
  };
  for (std::uint8_t type : {0, 23, 30}) {
    // The leader stands at (2, 2), so five tiles each way reach 7: x = 8 is just outside. This
    // count is the baseline, because ending the order may itself draw.
    const auto past = draws_with_witness(type, 8, 2);
    EXPECT_EQ(draws_with_witness(type, 2, 8), past) << int{type};
    EXPECT_EQ(draws_with_witness(type, 7, 7), past + (type == 23 ? 1 : 0)) << int{type};
    EXPECT_EQ(draws_with_witness(type, 7, 4), past + (type == 23 ? 1 : 0)) << int{type};  // on the street
  }
}

TEST(OrderSteps, NextOrderTakesTheQueuedOrderWithItsStartReport) {
  Fx fx;
  auto r = queued(7, 30, {goals::kind::WALK});
  fl::set(r.head, fl::PLANNED | fl::PRIORITY);
  fx.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes = {r};
  // The order that ends has no flags and so reports nothing, which leaves the queued order's
  // start, kind 10, as the single message.
  Person p = fx.with_order(LEADER, 30);
  const Starts st(fx.w, {&p});
  next_order(p, fx.w, fx.run);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 7);
  const auto logged = log_of(fx.w, 1);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].kind, 10);
  EXPECT_EQ(logged[0].detail, 7);
  // The members' copies of his walk do not outlast the move onto their own
  // places (they hold no goals after), so only his own start shows.
  EXPECT_EQ(st.ids({&p}), std::vector<ObjId>{0});
  EXPECT_TRUE(squad_follows(fx.w, p));
}

TEST(OrderSteps, NoOrderSendsHomeUnlessThereOrMarked) {
  struct Case {
    const char* what;
    std::int16_t base_x;
    bool mark;
    bool home;
  };
  for (const auto& c : std::vector<Case>{{"far from the base", 8, false, true},
                                         {"on the base tile", 2, false, false},
                                         {"no-return mark", 8, true, false}}) {
    Fx fx;
    // The leader is on tile (2, 2), so a base at x = 2 means he is already home and x = 8 means he
    // has to go.
    fx.w.obj_mut(GANG).data.entity()->pos = {c.base_x, 2, 48, 48};
    Person p = fx.load(LEADER);
    p.head.reset();
    if (c.mark) p.hood_flags |= 0x80;
    // Read before the call, because the return order takes the counter's current value as its id.
    const std::uint16_t serial = *fx.run.route_counter;
    const Starts st(fx.w, {&p});
    no_order(p, fx.w, fx.run);
    ASSERT_EQ(p.head.has_value(), c.home) << c.what;
    if (!c.home) continue;
    EXPECT_EQ(p.head->order_type, 16);
    EXPECT_EQ(p.head->order_id, static_cast<std::int16_t>(serial));
    EXPECT_EQ(p.head->pos_14.x, 8);
    EXPECT_EQ(p.head->pos_14.y, 2);
    // The return order comes without goals: his starts and the squad's have
    // nothing to start (no action, no draw).
    EXPECT_TRUE(st.ids({&p}).empty());
    EXPECT_EQ(st.draws(), 0u);
    EXPECT_TRUE(squad_follows(fx.w, p));
  }
}

TEST(OrderSteps, FarEnoughByTypeAndPhase) {
  using sim::orders::accountant::far_enough;
  // Packs a phase from bit 10 up together with other flags; the field is five bits wide, so 31 is
  // the highest phase.
  auto ph = [](std::uint16_t p, std::uint16_t extra = 0) { return static_cast<std::uint16_t>(p << 10 | extra); };
  struct Case {
    std::uint8_t type;
    std::uint16_t flags;
    bool target;
    std::uint8_t kind;
    bool want;
  };
  // Types differ in the phase they need: 0 passes at 2, while 6 fails at 3 and passes at 4. REPEAT
  // makes 25 fail at phase 3. A target stops 19 at phase 3, yet 15 and 20 fail without one. For 24
  // the kind decides as well: 15 passes, 14 does not. Types 13 and 30 fail even at phase 31.
  const std::vector<Case> cases = {
      {0, ph(1), false, 0, false},  {0, ph(2), false, 0, true},   {8, ph(2), false, 0, false},
      {31, ph(3), false, 0, true},  {6, ph(3), false, 0, false},  {6, ph(4), false, 0, true},
      {25, ph(3), false, 0, true},  {25, ph(3, fl::REPEAT), false, 0, false}, {27, ph(4, fl::REPEAT), false, 0, true},
      {19, ph(3), true, 0, false},  {19, ph(3), false, 0, true},  {15, ph(2), true, 0, true},
      {15, ph(4), false, 0, false}, {20, ph(7), false, 0, false}, {20, ph(7), true, 0, true},
      {26, ph(2), true, 0, true},   {24, ph(4), true, 15, true},  {24, ph(4), true, 14, false},
      {24, ph(5), false, 0, false}, {13, ph(31), true, 0, false}, {30, ph(31), true, 0, false},
      {41, ph(2), false, 0, true},  {36, ph(3), false, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(far_enough(c.type, c.flags, c.target, c.kind), c.want)
        << int{c.type} << " phase " << (c.flags >> 10 & 31) << " target " << c.target;
}

}  // namespace
