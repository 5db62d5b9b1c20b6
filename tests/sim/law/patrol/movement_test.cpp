/*
 * Checks how a squad moves as one on foot: whether its members are ready, what the boss's go-to
 * order does in each phase, and how setting off plans the walk and hands on the order. Each case
 * builds a small world with one boss and two members and shapes the members through stored
 * records. The boss is passed to the squad functions as a loaded copy, so his results are read
 * from that copy, while the members' results are loaded from the world again.
 */
#include "sim/law/patrol/movement.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/map/path/street_city.hpp"
#include "sim/support/path_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::people::PeopleRun;
using sim::world::Person;
using sim::world::World;
namespace squad = sim::law::patrol::squad;
namespace gk = sim::world::goals::kind;
using sim::world::goals::Goal;

// What the current case has noted. The fixture's constructor empties it, so every row needs a
// fixture of its own.
thread_local std::vector<std::string> seen;

// A detective (0) leading policemen 1 and 2.
struct Fx {
  World w;
  sim::people::TickState t;
  PeopleRun run;
  sim::world::map::Map map;
  // The order matters: the tick state is made from the finished world and the run from that state.
  // The run then points at this fixture's own map, so a copied fixture would still refer to the
  // map of the first.
  Fx() {
    Object boss = world_fx::person(Class::PoliceSquad, 3, 3);
    boss.children.push_back({"members", {1, 2}});
    w = world_fx::world_of({boss, world_fx::person(Class::Policeman, 4, 3), world_fx::person(Class::Policeman, 5, 3)});
    t = sim::people::TickState::make(w);
    run = sim::people::people_run(t);
    map.width = map.height = 4;
    map.tiles.resize(400);
    run.tables.map = &map;
    seen.clear();
  }
  // Replaces a member's order and goals in the stored record. Without an order the head is removed
  // outright, whatever the loaded person carried.
  void member(ObjId id, std::optional<std::uint8_t> order, std::vector<Goal> goals) {
    auto p = *Person::load(w, id);
    p.head.reset();
    if (order) {
      p.head = squad::RouteHead{};
      p.head->order_type = *order;
    }
    p.goals.assign(goals.begin(), goals.end());
    Person::store(p, w);
  }
};

// Byte 10 marks a stand made to wait for the squad; with 0 it is an ordinary stand, which does not
// count as ready.
Goal stand(std::uint8_t waits) {
  Goal g = Goal::make(gk::STAND);
  g.set_u8(10, waits);
  return g;
}

TEST(SquadMovement, ReadyWhenEveryMemberWithAnOrderWaits) {
  Goal tail_wait = Goal::make(gk::COMPOUND);
  tail_wait.sub.push_back(stand(1));
  struct Case {
    const char* name;
    std::optional<std::uint8_t> order;
    std::vector<Goal> goals;
    bool ready;
  };
  // Member 1 has no order and never holds the squad up, so member 2 alone decides each row. An
  // order of kind 16 with no goals left is not ready, whereas kind 4 is ready even then.
  const Case cases[] = {
      {"no order", std::nullopt, {}, true},
      {"order kind 4", 4, {}, true},
      {"no goals", 16, {}, false},
      {"a watch", 16, {Goal::make(gk::WATCH)}, true},
      {"a stand for the squad", 16, {stand(1)}, true},
      {"a plain stand", 16, {stand(0)}, false},
      {"a tail whose first goal waits", 16, {tail_wait}, true},
      {"a walk", 16, {Goal::make(gk::WALK)}, false},
  };
  for (const auto& c : cases) {
    Fx f;
    f.member(1, std::nullopt, {});
    f.member(2, c.order, c.goals);
    EXPECT_EQ(squad::squad_ready(f.w, 0), c.ready) << c.name;
    // The same from the records once the live goals are no longer valid.
    for (ObjId id : {1u, 2u}) f.w.objects.at_mut(id);
    EXPECT_EQ(squad::squad_ready(f.w, 0), c.ready) << c.name << ", from the records";
  }
}

TEST(SquadMovement, GoToStepByPhase) {
  struct Case {
    const char* name;
    std::uint8_t phase;
    bool done, ready;
    std::vector<std::string> calls;
    std::uint8_t now_phase;
    bool now_done, waits, has_order;
  };
  // Phase 0 sets off and moves to 1, and phase 1 marks the order done, but both only once the
  // squad is ready; until then the phase stays and the boss gets a stand. The done mark is looked
  // at before the phase, so the last row drops the order and sets nobody off although phase 0 and
  // a ready squad would allow it.
  const Case cases[] = {
      {"ready: sets off", 0, false, true, {"go"}, 1, false, false, true},
      {"not ready: waits", 0, false, false, {}, 0, false, true, true},
      {"arrived with the squad", 1, false, true, {}, 1, true, false, true},
      {"arrived, squad behind", 1, false, false, {}, 1, false, true, true},
      {"other phase", 3, false, true, {}, 3, false, false, true},
      {"done: the next order", 0, true, true, {}, 0, false, false, false},
  };
  for (const auto& c : cases) {
    Fx f;
    // Member 1 is free; member 2, busy with an order of his own, holds
    // the squad up. Setting off hands the boss's order to member 1.
    f.member(1, std::nullopt, {});
    f.member(2, c.ready ? std::nullopt : std::optional<std::uint8_t>{16}, {});
    auto p = *Person::load(f.w, 0);
    p.head = squad::RouteHead{};
    squad::set_phase(p, c.phase);
    if (c.done) squad::set_done(p);
    squad::goto_step(p, f.w, f.run);
    // Member 1 started without an order, so one found here can only have come from setting off.
    if (Person::load(f.w, 1)->head) seen.push_back("go");
    EXPECT_EQ(seen, c.calls) << c.name;
    EXPECT_EQ(p.head.has_value(), c.has_order) << c.name;
    EXPECT_EQ(squad::phase(p), c.now_phase) << c.name;
    EXPECT_EQ(squad::done(p), c.now_done) << c.name;
    // The boss's wait has the squad mark at byte 10 and a count of 0 at byte 8, which sets it
    // apart from a timed stand.
    const bool waiting = !p.goals.empty() && p.goals.front().kind() == gk::STAND && p.goals.front().u8(10) == 1 &&
                         p.goals.front().u16(8) == 0;
    EXPECT_EQ(waiting, c.waits) << c.name;
  }
}

TEST(SquadMovement, GoWalksWithThePathBitsOfTheOrder) {
  Fx f;
  // Assigning replaces the map's contents but not its address, so the run's pointer now sees the
  // street city.
  f.map = street_fx::street_city({4, 4, -1, {}});
  auto p = *Person::load(f.w, 0);
  p.head = squad::RouteHead{};
  p.head->pos_14 = {9, 8, 48, 48};
  // 0x80 sets bit 7 alone, which gives the 1 in the expected text; the 0 after it comes from the
  // clear bit 2, and 9,8 is the order's place.
  squad::store_flags(*p.head, 0x80);
  squad::go(p, f.w, f.run);
  // Bit 7 of the flags is the path's kind; bit 2, clear, its street legs' byte.
  EXPECT_EQ(path_fx::planned(p), "9,8 1 0");
  EXPECT_EQ(Person::load(f.w, 1)->head, p.head);  // the order went to the squad
}

}  // namespace
