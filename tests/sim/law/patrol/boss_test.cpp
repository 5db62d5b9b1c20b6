#include "sim/law/patrol/boss.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::Pos;
using sim::world::World;
namespace squad = sim::law::patrol::squad;
namespace rec = formats::save::objects::person;
using world_fx::link;
using world_fx::obj;

// A detective (0) leading policemen 1 and 2, an FBI leader (3), the police
// head (4, its station at (9, 9)) and a map of 4 x 4 blocks whose streets
// are walkable everywhere.
struct Fx {
  World w;
  sim::people::TickState t;
  PeopleRun run;
  sim::world::map::Map map;
  std::uint16_t counter = 100;

  static Object officer(Class c, std::uint8_t kind, std::int16_t x, std::int16_t y) {
    Object o = world_fx::person(c, x, y);
    o.data.entity()->kind = kind;
    return o;
  }
  static std::vector<Object> objects() {
    Object boss = officer(Class::PoliceSquad, 0x12, 3, 3);
    boss.children.push_back({"members", {1, 2}});
    Object police = obj(Class::PoliceHead);
    police.data.get<Class::PoliceHead>()->pos = {9, 9, 48, 48};
    return {boss, officer(Class::Policeman, 0x11, 4, 3), officer(Class::Policeman, 0x11, 5, 3),
            officer(Class::FbiLeader, 0x14, 6, 6), police};
  }
  Fx() : w(world_fx::world_of(objects())), t(sim::people::TickState::make(w)) {
    w.lists.police = 4;
    run = sim::people::people_run(t);
    run.route_counter = &counter;
    map.width = map.height = 4;
    map.tiles.resize(400);
    for (auto& tile : map.tiles) tile.flags28 = 1;
    map.pavement = {1, 1, 1, 1};
    run.tables.map = &map;
    for (ObjId id : {0u, 1u, 2u, 3u}) {
      auto p = *Person::load(w, id);
      p.head.reset();
      p.tick_counter = 1;
      Person::store(p, w);
    }
  }
  // Policeman 2, busy with an order of his own and in the FBI leader's
  // squad too, holds both squads up.
  void busy_squad() {
    auto m = *Person::load(w, 2);
    m.head = squad::RouteHead{};
    m.head->order_type = 16;
    m.goals.clear();
    Person::store(m, w);
    w.obj_mut(3).children.push_back({"members", {2}});
  }
  // The order the free policeman 1 holds from his boss: "order x,y" for
  // its target.
  std::vector<std::string> orders_given() const {
    const auto m = Person::load(w, 1);
    if (!m || !m->head) return {};
    return {base::cat("order ", m->head->pos_14.x, ",", m->head->pos_14.y)};
  }
  Person boss(ObjId id, std::uint8_t kind, std::uint8_t phase = 0, bool done = false) {
    auto p = *Person::load(w, id);
    p.head = squad::RouteHead{};
    p.head->order_type = kind;
    p.head->countdown = 200;
    p.head->pos_14 = {2, 2, 48, 48};
    squad::set_phase(p, phase);
    if (done) squad::set_done(p);
    return p;
  }
  void step(Person& p) {
    std::uint8_t scratch = 0;
    bool go_on = true;
    squad::boss_step(p, w, run, scratch, 0, go_on);
  }
};

formats::save::objects::BitGrid grid(bool any) {
  return {4, 4, formats::save::objects::GridBytes(std::vector<std::uint8_t>{static_cast<std::uint8_t>(any ? 0x80 : 0), 0})};
}

std::uint16_t stand_ticks(const Person& p) { return p.goals.empty() || p.goals.front().kind() != 1 ? 0xFFFF : p.goals.front().u16(8); }

TEST(BossStep, TakesTheNextOrderWhenItHasNone) {
  Fx f;
  auto p = *Person::load(f.w, 0);
  f.step(p);
  EXPECT_FALSE(p.head);
  EXPECT_TRUE(p.goals.empty());
  sim::law::patrol::officer::order_list(f.w, 0)->push_back(rec::Route{f.boss(0, 35).head.value(), {}});
  f.step(p);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 35);
  EXPECT_EQ(p.tick_counter, 1);  // no engine step
}

TEST(BossStep, OrderKindsWithoutGoals) {
  struct Case {
    const char* name;
    ObjId boss;
    std::uint8_t kind, phase;
    bool done, ready;
    std::function<void(Fx&, Person&)> setup;
    std::vector<std::string> calls;
    std::uint64_t draws;
    bool has_order, now_done;
    std::uint8_t now_phase;
    std::uint16_t stand;  // the head goal's stand time, 0xFFFF none
  };
  const auto none = [](Fx&, Person&) {};
  const auto no_target = [](Fx&, Person& p) { p.head->pos_14 = {-1, -1, 48, 48}; };
  const auto patrol_grid = [](bool any) { return [any](Fx&, Person& p) { p.head->grid_28 = grid(any); }; };
  const auto at_station = [](Fx&, Person& p) { p.pos = {9, 9, 10, 10}; };
  const auto subject = [](Fx& f, Person&) { f.w.obj_mut(0).links.push_back(link("+0xC0", To{2})); };
  const Case cases[] = {
      {"go without a target drops the order", 0, 0, 0, false, true, no_target, {}, 0, false, false, 0, 0xFFFF},
      {"go with a target sets off", 0, 0, 0, false, true, none, {"order 2,2"}, 0, true, false, 1, 0xFFFF},
      {"police patrol on an empty grid finishes", 0, 14, 0, false, true, patrol_grid(false), {}, 0, false, false, 0, 0xFFFF},
      {"police patrol, squad not ready: a stand", 0, 14, 0, false, false, patrol_grid(true), {}, 1, true, false, 0, 0},
      {"patrol on its way", 0, 14, 1, false, true, patrol_grid(true), {}, 0, true, false, 1, 0xFFFF},
      {"FBI patrol waits for its squad", 3, 14, 0, false, false, patrol_grid(false), {}, 0, true, false, 0, 0},
      {"go and wait sets off", 0, 34, 0, false, true, none, {"order 2,2"}, 0, true, false, 1, 0xFFFF},
      {"go and wait stands with the squad", 0, 34, 1, false, true, none, {"order 2,2"}, 1, true, true, 1, 0},
      {"investigation back at the station waits", 0, 33, 0, true, true, at_station, {}, 0, true, true, 0, 0},
      {"investigation done elsewhere goes back", 0, 33, 0, true, true, none, {"order 9,9"}, 0, true, true, 0, 0xFFFF},
      {"investigation without a subject ends", 0, 33, 0, false, true, none, {}, 0, true, true, 0, 0xFFFF},
      {"investigation waits at the place with the squad", 0, 33, 1, false, true, subject, {"order 2,2"}, 0, true, false, 2, 200},
      {"investigation comes back", 0, 33, 2, false, true, subject, {"order 9,9"}, 0, true, true, 2, 0xFFFF},
      {"guard at the spot stands", 0, 1, 0, true, true, [](Fx&, Person& p) { p.pos = {2, 2, 0, 0}; }, {}, 0, true, true, 0, 12000},
      {"guard elsewhere goes again", 0, 1, 3, true, true, none, {}, 0, true, false, 0, 0xFFFF},
      {"police hold", 0, 35, 0, false, true, none, {}, 0, true, false, 0, 0xFFFF},
      {"FBI hold takes the next order", 3, 35, 0, false, true, none, {}, 0, false, false, 0, 0xFFFF},
      {"unknown kind takes the next order", 0, 99, 0, false, true, none, {}, 0, false, false, 0, 0xFFFF},
  };
  for (const auto& c : cases) {
    Fx f;
    if (!c.ready) f.busy_squad();
    auto p = f.boss(c.boss, c.kind, c.phase, c.done);
    c.setup(f, p);
    const auto drawn = f.w.rng.drawn;
    f.step(p);
    EXPECT_EQ(f.orders_given(), c.calls) << c.name;
    // No engine step: it would count a stand's tick or make an empty order a stand.
    EXPECT_EQ(p.tick_counter, 1) << c.name;
    if (p.head) { EXPECT_EQ(p.head->order_type, c.kind) << c.name; }
    EXPECT_EQ(p.head.has_value(), c.has_order) << c.name;
    EXPECT_EQ(squad::done(p), c.now_done) << c.name;
    EXPECT_EQ(squad::phase(p), c.now_phase) << c.name;
    if (c.stand == 0) {
      EXPECT_NE(stand_ticks(p), 0xFFFF) << c.name;
    } else {
      EXPECT_EQ(stand_ticks(p), c.stand) << c.name;
    }
    if (c.draws) { EXPECT_GE(f.w.rng.drawn - drawn, c.draws) << c.name; }
  }
}

TEST(BossStep, StandTimesOfThePatrolAndTheWait) {
  for (std::uint32_t seed : {1u, 77u, 4000u}) {
    Fx f;
    f.w.rng.state = seed;
    f.busy_squad();
    auto p = f.boss(0, 14);
    p.head->grid_28 = grid(true);
    f.step(p);
    sim::core::rng::GameRng copy{seed};
    EXPECT_EQ(p.goals.back().u16(8), 48 + (copy.next() & 63)) << seed;

    Fx g;
    g.w.rng.state = seed;
    auto q = g.boss(0, 34, 1);
    g.step(q);
    sim::core::rng::GameRng again{seed};
    EXPECT_EQ(q.goals.back().u16(8), 200 + again.next() % 100) << seed;
  }
}

TEST(BossStep, NoPatrolPointIsCountedAndEndsThePatrol) {
  Fx f;
  auto p = f.boss(3, 14);
  p.head->grid_28 = grid(false);
  const auto rng = f.w.rng.state;
  f.step(p);
  const auto after_first = f.w.rng.state;
  f.step(p);
  // Counted once: the patrol is over, so its tries are not drawn again.
  EXPECT_NE(after_first, rng);
  EXPECT_EQ(f.t.notes.count(squad::NOTE_FBI_NO_POINT), 1u);
  EXPECT_TRUE(!p.head || p.head->order_type != 14);
  EXPECT_TRUE(f.orders_given().empty());
  // A point in the patrol's one block becomes the target of the walk.
  auto q = f.boss(0, 14);
  q.head->grid_28 = grid(true);
  f.step(q);
  EXPECT_EQ(f.orders_given(), (std::vector<std::string>{base::cat("order ", q.head->pos_14.x, ",", q.head->pos_14.y)}));
  EXPECT_LT(q.head->pos_14.x, 5);
  EXPECT_LT(q.head->pos_14.y, 5);
}

TEST(BossStep, HeadGoals) {
  // Standing for the squad: members without orders do not hold it up, so
  // the stand is over in the engine's step; a member with an order of his
  // own holds it up. Either way the engine steps the boss (its stand and
  // the person's step each count a tick).
  for (const bool busy : {false, true}) {
    Fx g;
    if (busy) {
      auto m = *Person::load(g.w, 1);
      m.head = squad::RouteHead{};
      m.head->order_type = 16;
      Person::store(m, g.w);
    }
    auto p = g.boss(0, 16);
    sim::law::patrol::officer::push_stop(p.goals, 1, 500);
    g.step(p);
    const bool stands = !p.goals.empty() && p.goals.front().kind() == 1 && p.goals.front().u8(10) == 1;
    EXPECT_EQ(stands, busy) << busy;
    if (stands) { EXPECT_EQ(p.goals.front().u16(8), 500); }
    EXPECT_EQ(p.tick_counter, 3) << busy;
  }
  Fx f;
  // A boss whose state byte is neither 0 nor 4 only runs the engine, which
  // makes his unknown order a stand rather than taking the next order.
  auto q = f.boss(0, 99);
  q.bits_24b = 1;
  f.step(q);
  ASSERT_TRUE(q.head);
  EXPECT_EQ(q.head->order_type, 4);
  ASSERT_EQ(q.goals.size(), 1u);
  EXPECT_EQ(q.goals.front().kind(), 1);
}

}  // namespace
