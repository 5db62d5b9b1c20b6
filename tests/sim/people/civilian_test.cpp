#include "sim/people/civilian.hpp"

#include <gtest/gtest.h>

#include <array>

#include "sim/map/path/street_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include <map>
#include "sim/world/person.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/services.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"

namespace {

using namespace sim::people;
using sim::world::Person;
using sim::world::Pos;

sim::world::World city(std::size_t civilians) {
  synth::StreetSpec spec;
  spec.save.width = 6;
  spec.save.height = 5;
  spec.population = synth::StreetPopulation{civilians, 0, 0, 0, false};
  return test_support::street_world(spec);
}

std::uint8_t mode(const Person& p) { return static_cast<std::uint8_t>(order_flags(*p.head) >> MODE_SHIFT & MODE_MASK); }

// The street city's houses as shops with a door on every side.
void shops(sim::world::map::Map& m) {
  for (auto& t : m.tiles)
    if (t.kind == 1) t.kind = 2;
  m.doors.assign(8, {48, 48, 48, 48});
}

TEST(Civilian, WalksToItsDestination) {
  auto w = city(3);
  auto t = sim::people::TickState::make(w);
  shops(t.map);
  auto run = sim::people::people_run(t);
  const ObjId id = w.lists.rows[0].front();
  const auto start = Person::load(w, id)->pos;
  bool walked = false;
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(step_object(w, id, run));
    auto p = Person::load(w, id);
    ASSERT_TRUE(p->head);
    if (!p->goals.empty() && mode(*p) == WALKING) walked = true;
  }
  EXPECT_TRUE(walked);
  EXPECT_NE(Person::load(w, id)->pos, start);
  EXPECT_EQ(t.notes.count(NOTE_NO_DESTINATION), 0u);
  // The copy is handed back after each step.
  EXPECT_FALSE(sim::people::kept::in_use(id));
}

// A walk step inside a tile moves by the mark of the person's frame in its
// animation and direction, and its frame wraps at that direction's count;
// a frame past the marks moves nothing.
TEST(Civilian, WalkStepTakesItsFramesMarkAndCount) {
  struct Case {
    std::uint8_t frame, speed;
    int moved;
    std::uint8_t after;
  };
  for (const Case c : {Case{0, 1, 4, 1}, Case{1, 1, 6, 2}, Case{2, 1, 8, 0}, Case{5, 1, 0, 0}, Case{1, 2, 12, 0}}) {
    SCOPED_TRACE(testing::Message() << "frame " << int{c.frame} << " speed " << int{c.speed});
    auto w = city(1);
    auto t = sim::people::TickState::make(w);
    t.people_anims = sim::world::PeopleAnims::fallback();
    t.people_anims.anims[5][3] = {4, 6, 8};
    auto run = sim::people::people_run(t);
    w.speed = c.speed;
    auto p = *run.load(w, w.lists.rows[0].front());
    p.goals.clear();
    p.head = fresh_route_head(4);
    p.pos.sx = 4;
    p.pos.sy = 10;
    auto walk = sim::world::goals::Goal::make(sim::world::goals::kind::WALK);
    walk.set_pos(goals::list::TARGET, {p.pos.x, p.pos.y, 40, 10});
    walk.set_u8(goals::list::STEP_X, 1);
    walk.set_u8(goals::list::STEP_Y, 0);
    p.goals.push_back(std::move(walk));
    p.flags64 &= ~1u;
    p.tick_counter = 0;
    p.street_kind = 50;
    p.action = 1;
    p.anim = 5;
    p.heading = 3;
    p.frame = c.frame;
    civilian_behave(p, w, run);
    EXPECT_NEAR(p.pos.sx - 4, c.moved, 1);
    EXPECT_EQ(p.frame, c.after);
  }
}

TEST(Civilian, ArrivedCivilianStands) {
  auto w = city(1);
  auto t = sim::people::TickState::make(w);
  auto run = sim::people::people_run(t);
  const ObjId id = w.lists.rows[0].front();
  auto p = *run.load(w, id);
  p.goals.clear();
  p.head = fresh_route_head(4);
  set_order_flags(*p.head, static_cast<std::uint16_t>(ARRIVED << MODE_SHIFT));
  // A draw of 35 (35 mod 32 = 3) gives a stand of 19 ticks.
  for (std::uint32_t s = 1;; ++s) {
    sim::core::rng::GameRng r{s};
    if (r.next() == 35) {
      w.rng = sim::core::rng::GameRng{s};
      break;
    }
    if (s > 50000000) GTEST_SKIP() << "no seed";
  }
  civilian_behave(p, w, run);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND);
  EXPECT_EQ(p.goals.front().i16(8), 19);
  EXPECT_EQ(mode(p), IDLE);
}

TEST(Civilian, WithNowhereToGoStandsAWhile) {
  // The street city's houses are of kind 1, which no walk leads to.
  auto w = city(1);
  auto t = sim::people::TickState::make(w);
  auto run = sim::people::people_run(t);
  EXPECT_FALSE(any_destination(t.map));
  const ObjId id = w.lists.rows[0].front();
  auto p = *run.load(w, id);
  p.goals.clear();
  p.head = fresh_route_head(4);
  const auto before = w.rng;
  civilian_behave(p, w, run);
  // No search on a map without a destination: the wait's draw and the
  // start's draw of a goal started on a route.
  EXPECT_EQ(street_fx::draws_between(before, w.rng), 2);
  EXPECT_EQ(t.notes.count(NOTE_NO_DESTINATION), 1u);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND);
  EXPECT_GE(p.goals.front().i16(8), static_cast<std::int16_t>(NO_DESTINATION_WAIT));
  EXPECT_LT(p.goals.front().i16(8), static_cast<std::int16_t>(2 * NO_DESTINATION_WAIT));
  run.store(w, p);
  // It asks again only when the wait is over, not at every tick.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(step_object(w, id, run));
  EXPECT_LE(t.notes.count(NOTE_NO_DESTINATION), 1u + 300 / NO_DESTINATION_WAIT);
  EXPECT_GE(t.notes.count(NOTE_NO_DESTINATION), 3u);
  shops(t.map);
  EXPECT_TRUE(any_destination(t.map));
}

// A stand is looked at only on frame 0, and the frame goes back to 0 once it
// reaches the count at any speed: from every frame a stand that has run out
// ends within a cycle (taken modulo, at speed 10 over four frames, a stand
// begun on an odd frame never ended).
TEST(Civilian, AStandRunOutEndsAtAnySpeed) {
  for (const std::uint8_t speed : {1, 3, 10})
    for (const std::uint8_t frame : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "speed " << int{speed} << " frame " << int{frame});
      auto w = city(1);
      auto t = sim::people::TickState::make(w);
      shops(t.map);
      auto run = sim::people::people_run(t);
      w.speed = speed;
      const ObjId id = w.lists.rows[0].front();
      auto p = *run.load(w, id);
      p.goals.clear();
      auto stand = sim::world::goals::Goal::make(sim::world::goals::kind::STAND);
      stand.set_i16(8, 5);
      p.goals.push_back(std::move(stand));
      p.frame = frame;
      run.store(w, p);
      const auto stands = [&] {
        const auto q = Person::load(w, id);
        return !q->goals.empty() && q->goals.front().kind() == sim::world::goals::kind::STAND &&
               q->goals.front().i16(8) <= 5;
      };
      int ticks = 0;
      while (stands() && ticks < 40) {
        ASSERT_TRUE(step_object(w, id, run));
        ++ticks;
      }
      EXPECT_LT(ticks, 40);
    }
}

TEST(Civilian, GangSightsCountDownEachTick) {
  auto w = city(1);
  auto t = sim::people::TickState::make(w);
  auto run = sim::people::people_run(t);
  auto p = *run.load(w, w.lists.rows[0].front());
  // Each byte alone: the ones above 0 lose one, and no byte borrows from
  // or carries into its neighbour.
  p.seen_by_gang = {0, 1, 2, 0x7F, 0x80, 0x81, 0, 0xFF};
  civilian_behave(p, w, run);
  EXPECT_EQ(p.seen_by_gang, (std::array<std::uint8_t, 8>{0, 0, 1, 0x7E, 0x7F, 0x80, 0, 0xFE}));
  civilian_behave(p, w, run);
  EXPECT_EQ(p.seen_by_gang, (std::array<std::uint8_t, 8>{0, 0, 0, 0x7D, 0x7E, 0x7F, 0, 0xFD}));
}

TEST(Civilian, DestinationFallbackNeedsNoDraw) {
  // Buildings with doors everywhere but no land value: the first find is a
  // fallback, given back at attempt 100 without a draw.
  auto map = street_fx::draw({"BBBBB", "SSSSS", "BBBBB", "SSSSS", "BBBBB"});
  for (auto& b : map.blocks) b.land_value = 0;
  for (auto& t : map.tiles)
    if (t.kind == 1) t.kind = 2;
  sim::core::rng::GameRng a{99}, b{99};
  const auto at_100 = pick_destination(map, a, Pos::centre(0, 1), 100);
  const auto later = pick_destination(map, b, Pos::centre(0, 1), 20000);
  ASSERT_TRUE(at_100);
  EXPECT_EQ(at_100, later);
  EXPECT_EQ(a, b);
  sim::core::rng::GameRng c{5};
  EXPECT_FALSE(pick_destination(map, c, Pos::centre(0, 1), 0));
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{5}, c), 1);
}

TEST(Civilian, StreetPositionGivesUpInsideTheTile) {
  auto map = street_fx::draw({".....", "....."});
  sim::core::rng::GameRng rng{3};
  Stubs notes;
  const auto p = random_street_pos(map, rng, &notes);
  EXPECT_EQ(notes.count(NOTE_NO_STREET_POS), 1u);
  EXPECT_EQ(p.sx, 48);
  EXPECT_EQ(p.sy, 48);
  EXPECT_TRUE(map.on_map(p.x, p.y));
}

TEST(Civilian, SetPosKeepsHeldPeople) {
  auto map = street_fx::draw({"SSSSS"});
  Person p;
  civilian_set_pos(p, map, Pos::at(2, 0, 10, 20));
  EXPECT_EQ(p.pos, (formats::save::objects::Pos{2, 0, 10, 20}));
  EXPECT_EQ(p.street_kind, 0x10);
  civilian_set_pos(p, map, Pos::at(-1, 0, 10, 20));
  EXPECT_EQ(p.street_kind, OFF_MAP);
  EXPECT_EQ(p.pos.x, 2);
  p.bits_24b = 3;
  civilian_set_pos(p, map, Pos::at(3, 0, 10, 20));
  EXPECT_EQ(p.pos.x, 2);
}

}  // namespace
