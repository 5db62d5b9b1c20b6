/*
 * Checks that an officer's current order, his queue of orders and the object links that go with
 * both stay in step when orders are taken, put back, copied to a squad or dropped. A test loads a
 * Person from the world, gives it a head and goals, and calls a function that works on that copy
 * and on the world's record together. Links name their owner by text and index, "route." for the
 * current order and "routes_78." for the queue, so a move in the queue must renumber them. The
 * last tests cover smaller record fields and starting a goal.
 */
#include "sim/law/patrol/orders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
namespace officer = sim::law::patrol::officer;
namespace squad = sim::law::patrol::squad;
namespace rec = formats::save::objects::person;
using world_fx::link;
using world_fx::obj;

// The kind doubles as the order's id, so test orders of different kinds differ in both fields.
// Steps get a kind and no target; targets are added as links by the tests.
rec::Route route(std::uint8_t kind, std::vector<std::uint8_t> steps = {}) {
  rec::Route r;
  r.head.order_type = kind;
  r.head.order_id = kind;
  for (auto k : steps) r.steps.push_back(rec::Step{k, {}, 0});
  return r;
}

// A detective (0) leading policemen 1 and 2; objects 3 and 4 are targets.
struct Fx {
  // The order of these members matters: t is made from w, so w has to be constructed first.
  World w;
  sim::people::TickState t;
  PeopleRun run;

  static std::vector<Object> objects() {
    Object boss = world_fx::person(Class::PoliceSquad, 3, 3);
    boss.children.push_back({"members", {1, 2}});
    return {boss, world_fx::person(Class::Policeman, 4, 3), world_fx::person(Class::Policeman, 5, 3), obj(Class::Civilian),
            obj(Class::Civilian)};
  }
  Fx() : w(world_fx::world_of(objects())), t(sim::people::TickState::make(w)) {
    run = sim::people::people_run(t);
    // Takes the order and goals from the three officers and stores them back, so each test starts
    // with nobody under orders.
    for (ObjId id : {0u, 1u, 2u}) {
      auto p = *Person::load(w, id);
      p.head.reset();
      p.goals.clear();
      Person::store(p, w);
    }
  }
  // Dereferences the result unchecked, so the id must be of a record that has an order list.
  std::vector<rec::Route>& list(ObjId id) { return *officer::order_list(w, id); }
  // Writes each link as "field i,j -> target" for comparison. Links whose target does not resolve
  // are left out, and the third index is not shown.
  std::vector<std::string> links(ObjId id) const {
    std::vector<std::string> out;
    for (const auto& l : w.obj(id).links)
      if (auto to = l.target.to())
        out.push_back(base::cat(l.field, " ", l.at[0], ",", l.at[1], " -> ", *to));
    return out;
  }
};

TEST(OfficerOrders, TakingFromAnEmptyListLeavesNoOrder) {
  Fx f;
  auto p = *Person::load(f.w, 1);
  p.head = route(16).head;
  p.goals.push_back(sim::world::goals::Goal::make(1));
  // The head and the goal are only in the loaded copy p, while the link is in the world's record;
  // the pop has to clear both sides.
  f.w.obj_mut(1).links.push_back(link("route.+0x1C", To{3}));
  officer::queue_pop(p, f.w);
  EXPECT_FALSE(p.head);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_TRUE(f.links(1).empty());
}

// A pop with nothing to take, no links to drop and no goals pending writes
// nothing; any of them makes it write the record.
TEST(OfficerOrders, TakingWhenNothingIsThereWritesNothing) {
  struct Case {
    const char* name;
    bool link, pending, queued, writes;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false},
      {"a target link", true, false, false, true},
      {"goals pending", false, true, false, true},
      {"an order queued", false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fx f;
    if (c.link) f.w.obj_mut(1).links.push_back(link("route.+0x1C", To{3}));
    if (c.queued) f.list(1) = {route(14)};
    auto p = *Person::load(f.w, 1);
    if (c.pending) {
      p.head = route(16).head;
      p.goals.push_back(sim::world::goals::Goal::make(1));
      Person::store(p, f.w);  // gives the record a route
      Person::store(p, f.w);
    }
    // Guards the setup: only the pending case may have goals waiting here, or the write count
    // below would be put down to the wrong cause.
    ASSERT_EQ(f.w.objects.goal_cache().pending(1), c.pending);
    // Read after the setup, whose own stores would otherwise be counted as the pop's writes.
    const auto writes = f.w.objects.write_count(1);
    officer::queue_pop(p, f.w);
    EXPECT_EQ(f.w.objects.write_count(1) != writes, c.writes);
    EXPECT_EQ(p.head.has_value(), c.queued);
    EXPECT_TRUE(f.links(1).empty());
  }
}

TEST(OfficerOrders, TakingTheNextOrderMovesItsLinks) {
  Fx f;
  f.list(1) = {route(16, {1, 10}), route(14)};
  auto& l = f.w.obj_mut(1).links;
  // The first index is the order's place in the queue, the second the step within it. Order 0 is
  // taken, so its step 1 link becomes the reference in goal 1 and its target link moves to
  // "route."; the link of order 1 moves up to place 0.
  l.push_back(link("routes_78.step", To{3}, {0, 1, 0}));
  l.push_back(link("routes_78.+0x1C", To{4}, {0, 0, 0}));
  l.push_back(link("routes_78.+0x1C", To{3}, {1, 0, 0}));
  auto p = *Person::load(f.w, 1);
  officer::queue_pop(p, f.w);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 16);
  ASSERT_EQ(p.goals.size(), 2u);
  EXPECT_EQ(p.goals[1].ref(), 4u);  // object 3 + 1
  EXPECT_EQ(f.links(1), (std::vector<std::string>{"route.+0x1C 0,0 -> 4", "routes_78.+0x1C 0,0 -> 3"}));
  EXPECT_EQ(f.list(1).size(), 1u);
}

TEST(OfficerOrders, PutBackAndTakenAgainKeepsTheTargetButNotTheGoals) {
  Fx f;
  f.list(1) = {route(14)};
  auto p = *Person::load(f.w, 1);
  p.head = route(21).head;
  p.goals.push_back(sim::world::goals::Goal::make(1));
  auto& l = f.w.obj_mut(1).links;
  l.push_back(link("route.+0x1C", To{3}));
  l.push_back(link("route.step", To{4}));
  l.push_back(link("routes_78.+0x1C", To{4}, {0, 0, 0}));
  // The order goes in at place 0 and brings its target 3 along. The order already queued moves to
  // place 1 and its link to 4 with it, while the step link is dropped together with the goals.
  officer::queue_push_front(p, f.w, f.run);
  EXPECT_FALSE(p.head);
  EXPECT_EQ(f.list(1).size(), 2u);
  EXPECT_EQ(f.links(1), (std::vector<std::string>{"routes_78.+0x1C 0,0 -> 3", "routes_78.+0x1C 1,0 -> 4"}));
  officer::queue_pop(p, f.w);
  EXPECT_EQ(p.head, route(21).head);
  EXPECT_TRUE(p.goals.empty());
  EXPECT_EQ(f.links(1), (std::vector<std::string>{"route.+0x1C 0,0 -> 3", "routes_78.+0x1C 0,0 -> 4"}));
}

TEST(OfficerOrders, CopyToTheSquadNumbersBlankOrdersAndSkipsBusyMembers) {
  Fx f;
  // This state byte makes member 2 busy, so the copy passes him by.
  f.w.obj_mut(2).data.actor()->bits_24b = 1;
  f.w.obj_mut(0).links.push_back(link("route.+0x1C", To{3}));
  auto boss = *Person::load(f.w, 0);
  boss.head = route(16).head;
  std::uint16_t counter = 40;
  // The run keeps a pointer to this local, so the counter has to outlive the calls that use the
  // run.
  f.run.route_counter = &counter;
  squad::copy_order_to_squad(boss, f.w, f.run);
  EXPECT_EQ(counter, 41);  // member 1 got a blank order first
  EXPECT_EQ(Person::load(f.w, 1)->head, boss.head);
  EXPECT_FALSE(Person::load(f.w, 2)->head);  // state byte 1: keeps its own
  EXPECT_EQ(f.links(1), (std::vector<std::string>{"route.+0x1C 0,0 -> 3"}));
  squad::copy_order_to_squad(boss, f.w, f.run);
  EXPECT_EQ(counter, 41);  // it has one now
  // The blank order takes the counter's present value, 41, as its id; g_79d59c holds the value
  // after the step, 42.
  const auto blank = officer::blank_order(f.run);
  EXPECT_EQ(blank.order_id, 41);
  EXPECT_EQ(blank.hire_kind, 1);
  EXPECT_EQ(blank.countdown, 0);
  EXPECT_EQ(blank.g_79d59c, 42);
}

TEST(OfficerOrders, EscortEntriesLeaveTheListAndTheLinksFollow) {
  Fx f;
  f.list(0) = {route(32), route(14), route(32), route(32), route(16)};
  auto& l = f.w.obj_mut(0).links;
  // Places 0 to 4 get targets 3, 4, 3, 4, 3. The kind 32 orders at 0, 2 and 3 go, so place 1
  // becomes 0 with target 4 and place 4 becomes 1 with target 3. The step link at 4,2 follows to
  // 1,2.
  for (std::uint32_t k = 0; k < 5; ++k) l.push_back(link("routes_78.+0x1C", To{3 + (k % 2)}, {k, 0, 0}));
  l.push_back(link("routes_78.step", To{4}, {4, 2, 0}));
  l.push_back(link("+0xBC", To{1}));
  auto boss = *Person::load(f.w, 0);
  // The current order is of kind 32 too, so it must go with its link and not just the queued ones.
  // The +0xBC link is also gone afterwards.
  boss.head = route(32).head;
  f.w.obj_mut(0).links.push_back(link("route.+0x1C", To{4}));
  squad::drop_escorts(boss, f.w);
  EXPECT_FALSE(boss.head);
  ASSERT_EQ(f.list(0).size(), 2u);
  EXPECT_EQ(f.list(0)[0].head.order_type, 14);
  EXPECT_EQ(f.list(0)[1].head.order_type, 16);
  EXPECT_EQ(f.links(0), (std::vector<std::string>{"routes_78.+0x1C 0,0 -> 4", "routes_78.+0x1C 1,0 -> 3",
                                                  "routes_78.step 1,2 -> 4"}));
}

TEST(OfficerRecord, BossAttitudeBitsAndGoals) {
  Fx f;
  f.w.obj_mut(1).links.push_back(link("+0x88", To{0}));
  // The boss is read from the +0x88 link. A dead one still gives his id but with false; an officer
  // without the link gives false and 0.
  f.w.obj_mut(2).links.push_back(link("+0x88", To{4}));
  f.w.dead.insert(4);
  EXPECT_EQ(officer::boss(f.w, 1), std::make_pair(true, ObjId{0}));
  EXPECT_EQ(officer::boss(f.w, 2), std::make_pair(false, ObjId{4}));
  EXPECT_EQ(officer::boss(f.w, 0), std::make_pair(false, ObjId{0}));

  f.w.obj_mut(1).data.actor()->hostility[6] = 9;
  f.w.obj_mut(1).data.actor()->fear[6] = 2;
  EXPECT_EQ(officer::attitude(f.w, 1, 6), std::make_pair(std::uint8_t{9}, std::uint8_t{2}));
  EXPECT_EQ(officer::attitude(f.w, 1, 8), std::make_pair(std::uint8_t{0}, std::uint8_t{0}));

  // A policeman's record keeps just the low byte of the value, an FBI agent's keeps three bytes,
  // lowest first, and a civilian has no such field and stays as he was.
  officer::set_bits_90(f.w, 1, 0x123456);
  EXPECT_EQ(f.w.obj(1).data.part<rec::Type11>()->bits_90, 0x56);
  World fbi = world_fx::world_of({obj(Class::FbiAgent), obj(Class::Civilian)});
  officer::set_bits_90(fbi, 0, 0x123456);
  EXPECT_EQ(fbi.obj(0).data.part<rec::Type13>()->bits_90, (std::array<std::uint8_t, 3>{0x56, 0x34, 0x12}));
  const auto civilian = fbi.obj(1);
  officer::set_bits_90(fbi, 1, 0xFF);
  EXPECT_EQ(fbi.obj(1), civilian);

  sim::world::goals::GoalList goals;
  // Both functions put their goal in front: the watch pushed second ends up at index 0 and the
  // stop behind it. The watch's reference is the object id plus one, 7 + 1 = 8.
  officer::push_stop(goals, 1, 30);
  officer::push_watch(goals, 2, 50, 7);
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[0].kind(), 12);
  EXPECT_EQ(goals[0].u16(8), 50);
  EXPECT_EQ(goals[0].u8(10), 2);
  EXPECT_EQ(goals[0].ref(), 8u);
  EXPECT_EQ(goals[1].kind(), 1);

  auto& links = f.w.obj_mut(1).links;
  links.push_back(link("+0x2C", To{3}, {0, 0, 0}));
  links.push_back(link("+0x2C", To{4}, {0, 1, 0}));
  // Removes the +0x2C links alone; the boss link added at the top of the test has to survive.
  officer::week_clears_seen_links(links);
  EXPECT_EQ(f.links(1), (std::vector<std::string>{"+0x88 0,0 -> 0"}));
}

TEST(OfficerRecord, StartingWithoutAnOrderDoesNothing) {
  Fx f;
  auto p = *Person::load(f.w, 1);
  p.goals.push_back(sim::world::goals::Goal::make(3));
  // The fixture left this officer without a head, so the goal pushed here has no order behind it.
  // Neither the person nor the generator's draw count may change.
  const auto before = p;
  const auto draws = f.w.rng.drawn;
  officer::start_goal(p, f.w, f.run);
  EXPECT_EQ(p, before);
  EXPECT_EQ(f.w.rng.drawn, draws);
}

}  // namespace
