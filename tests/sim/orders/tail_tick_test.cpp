// The follow goal's tick on a street city: the new goal by target kind, the
// close state and its strike, the search at the clubs, the step toward a
// lost target and the tail's distance arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/combat/support/gang_street.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/tail/tail.hpp"
#include "sim/orders/tail/tail_move.hpp"
#include "sim/orders/tail/watch_spot.hpp"

namespace {

namespace tail = sim::orders::tail;
namespace os = sim::orders::order_state;
namespace gk = sim::world::goals::kind;
namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
using gang_street::HOOD;
using gang_street::Class;
using gang_street::ObjId;
using gang_street::Person;
using gang_street::SQUAD;
using sim::world::goals::Goal;
using SavedPos = formats::save::objects::Pos;

constexpr std::uint8_t CIVILIAN = 0x10;

struct Fx : gang_street::GangStreet {
  std::vector<ObjId> sq = squad(2, 2, 1, 2);
  ObjId leader = sq[0];

  ObjId target(Class c, std::uint8_t kind, std::int16_t x, std::int16_t y, std::uint32_t gang = 15) {
    return person(c, kind, x, y, gang);
  }
  // The leader with a tail order and a follow goal on `target`.
  Person follower(ObjId t, std::uint16_t word, std::uint32_t state, SavedPos place) {
    Person p = load(leader);
    p.head = rec::RouteHead{};
    p.head->order_type = 29;
    p.tick_counter = 1;  // off the sighting ticks
    auto g = Goal::make(gk::COMPOUND);
    g.set_u32(0x08, t + 1);
    g.set_pos(0x10, place);
    g.set_u16(0x18, word);
    g.set_u32(0x1C, state);
    p.goals.push_front(std::move(g));
    return p;
  }
  void club(std::uint32_t x, std::uint32_t y) {
    city::body::Kind3 b;
    b.k3.business = 57;
    city_fx::tile(w, x, y).body = b;
  }
  void building(std::uint32_t x, std::uint32_t y) {
    city_fx::tile(w, x, y).kind = 3;
    map = sim::world::map::Map::from_world(w);
  }
};

std::uint32_t state(const Person& p) { return p.goals.front().u32(0x1C); }
bool following(const Person& p) { return !p.goals.empty() && p.goals.front().kind() == gk::COMPOUND; }

constexpr SavedPos UNSET{-1, -1, 48, 48};

// A new follow goal in tail mode 4: straight for a civilian, a gang object
// or a gangster without a gang; the search state for a hood or a gangster
// of a gang, and for any goal without a place.
TEST(TailTick, NewGoalByTargetKind) {
  struct Case {
    const char* name;
    Class cls;
    std::uint8_t kind;
    std::uint32_t gang;
    bool place_set;
    std::uint32_t state;
  };
  const std::vector<Case> cases{
      {"civilian", Class::Civilian, CIVILIAN, 15, true, 2},  {"no place", Class::Civilian, CIVILIAN, 15, false, 1},
      {"hood", Class::Hood, HOOD, 15, true, 1},         {"gangster", Class::Gangster, SQUAD, 2, true, 1},
      {"free gangster", Class::Gangster, SQUAD, 15, true, 2},
  };
  for (const auto& c : cases) {
    Fx fx;
    const ObjId t = fx.target(c.cls, c.kind, 12, 2, c.gang);
    const SavedPos at{12, 2, 48, 48};
    Person p = fx.follower(t, 33, 0, c.place_set ? at : UNSET);
    tail::gangster_tail_tick(p, fx.w, fx.run);
    ASSERT_TRUE(following(p)) << c.name;
    EXPECT_EQ(state(p), c.state) << c.name;
    if (c.state == 2) {
      EXPECT_EQ(p.goals.front().pos(0x10), at) << c.name;
      EXPECT_FALSE(p.goals.front().sub.empty()) << c.name;  // walking there
    }
  }
  // Tail modes 1 to 3 head for the place set; without one the goal ends.
  for (const bool set : {true, false}) {
    Fx fx;
    const ObjId t = fx.target(Class::Civilian, CIVILIAN, 12, 2);
    Person p = fx.follower(t, 25 - 8, 0, set ? SavedPos{12, 2, 48, 48} : UNSET);
    tail::gangster_tail_tick(p, fx.w, fx.run);
    EXPECT_EQ(following(p), set);
    if (set) {
      EXPECT_EQ(state(p), 2u);
      EXPECT_TRUE(p.goals.front().sub.empty());
    }
  }
}

// A target gone for good, a follow goal under another order and one on a
// person who leads no squad.
TEST(TailTick, EndsOrLeavesTheGoal) {
  {
    Fx fx;
    const ObjId t = fx.target(Class::Civilian, CIVILIAN, 12, 2);
    Person p = fx.follower(t, 33, 2, {12, 2, 48, 48});
    fx.w.dead.insert(t);
    tail::gangster_tail_tick(p, fx.w, fx.run);
    EXPECT_FALSE(following(p));
  }
  {
    Fx fx;
    const ObjId t = fx.target(Class::Civilian, CIVILIAN, 12, 2);
    Person p = fx.follower(t, 33, 2, {12, 2, 48, 48});
    p.head->order_type = 14;
    tail::gangster_tail_tick(p, fx.w, fx.run);
    EXPECT_FALSE(following(p));
  }
  {
    Fx fx;
    const ObjId t = fx.target(Class::Civilian, CIVILIAN, 12, 2);
    Person p = fx.follower(t, 33, 2, {12, 2, 48, 48});
    p.kind = HOOD;
    const auto before = p.goals;
    tail::gangster_tail_tick(p, fx.w, fx.run);
    EXPECT_EQ(p.goals, before);
  }
}

// A target that steps into the building on the leader's tile: the close
// state, where keeping close ends the goal at once.
TEST(TailTick, TargetInsideTheLeadersBuilding) {
  Fx fx;
  fx.building(2, 2);
  const ObjId t = fx.target(Class::Civilian, CIVILIAN, 2, 2);
  Person p = fx.follower(t, 33, 2, {9, 2, 48, 48});
  tail::gangster_tail_tick(p, fx.w, fx.run);
  EXPECT_FALSE(following(p));

  // Out in the street beside him, with the squad counted as close: state 4,
  // and keeping close walks after the target.
  Fx fx2;
  const ObjId t2 = fx2.target(Class::Civilian, CIVILIAN, 4, 2);
  Person q = fx2.follower(t2, 33, 2, {9, 2, 48, 48});
  q.head->value = 3;
  tail::gangster_tail_tick(q, fx2.w, fx2.run);
  ASSERT_TRUE(following(q));
  EXPECT_EQ(state(q), 4u);
  EXPECT_EQ(q.goals.front().pos(0x10), (SavedPos{4, 2, 48, 48}));
  EXPECT_FALSE(q.goals.front().sub.empty());
}

// Unseen and on the place's tile: a step of up to 20 tiles toward the
// target (state 3); with nothing left to walk, gangsters search again
// (state 1), officers and other tail modes give up.
TEST(TailTick, LostTargetStepsTowardItThenSearches) {
  Fx fx;
  const ObjId t = fx.target(Class::Civilian, CIVILIAN, 17, 2);
  Person p = fx.follower(t, 33, 2, {2, 2, 48, 48});
  tail::gangster_tail_tick(p, fx.w, fx.run);
  ASSERT_TRUE(following(p));
  EXPECT_EQ(state(p), 3u);
  EXPECT_FALSE(p.goals.front().sub.empty());

  p.goals.front().sub.clear();
  tail::gangster_tail_tick(p, fx.w, fx.run);
  ASSERT_TRUE(following(p));
  EXPECT_EQ(state(p), 1u);

  Fx fx2;
  const ObjId t2 = fx2.target(Class::Civilian, CIVILIAN, 17, 2);
  Person q = fx2.follower(t2, 25, 3, {2, 2, 48, 48});  // tail mode 3
  tail::gangster_tail_tick(q, fx2.w, fx2.run);
  EXPECT_FALSE(following(q));
}

// The search from a club with nobody to ask: the next club not yet watched,
// marked in the order's grid; from there the first is taken again.
TEST(TailTick, LostTargetSearchedAtTwoClubs) {
  Fx fx;
  fx.club(2, 2);
  fx.club(10, 2);
  fx.club(2, 14);
  const ObjId t = fx.target(Class::Civilian, CIVILIAN, 18, 18);
  Person p = fx.follower(t, 33, 1, {2, 2, 48, 48});
  tail::gangster_tail_tick(p, fx.w, fx.run);
  ASSERT_TRUE(following(p));
  namespace ws = sim::orders::tail::watch_spot;
  EXPECT_TRUE(ws::test(p.head->grid_28, 2, 2));  // the nearest club is where he stands
  EXPECT_FALSE(p.goals.front().sub.empty());

  // Standing at the second club, with the first marked: the third.
  p.goals.front().sub.clear();
  p.pos = {10, 2, 48, 48};
  tail::gangster_tail_tick(p, fx.w, fx.run);
  EXPECT_TRUE(ws::test(p.head->grid_28, 10, 2));
  EXPECT_EQ(ws::count(p.head->grid_28), 2u);
}

// A leader with a car walks to a place less than 1056 fine units away and
// drives to one farther off: the walk to the car and the car goal go into
// the follow goal's own list.
TEST(TailTick, ByCarFromElevenTiles) {
  for (const std::int16_t x : {12, 13}) {  // 960 and 1056 fine units from (2, 2)
    Fx fx;
    const ObjId car = fx.w.add_object(Class::Car, world_fx::blank(Class::Car));
    fx.w.obj_mut(fx.leader).links.push_back(world_fx::link("+0x154", world_fx::To{car}));
    const ObjId t = fx.target(Class::Civilian, CIVILIAN, x, 2);
    Person p = fx.follower(t, 33, 0, {x, 2, 48, 48});
    tail::gangster_tail_tick(p, fx.w, fx.run);
    ASSERT_FALSE(p.goals.empty()) << x;
    if (x == 12) {
      ASSERT_TRUE(following(p));
      EXPECT_EQ(state(p), 2u);
      EXPECT_FALSE(p.goals.front().sub.empty());
    } else {
      ASSERT_TRUE(following(p));
      const auto& sub = p.goals.front().sub;
      EXPECT_TRUE(std::any_of(sub.begin(), sub.end(), [](const Goal& g) { return g.kind() == gk::CAR; }));
    }
  }
}

TEST(TailMove, DistanceIsTheTruncatedRoot) {
  const std::vector<std::pair<SavedPos, SavedPos>> cases{
      {{0, 0, 0, 0}, {3, 4, 0, 0}},       {{0, 0, 0, 0}, {0, 0, 1, 1}},     {{10, 10, 95, 95}, {-3, 7, 0, 12}},
      {{32767, 32767, 95, 95}, {-32768, -32768, 0, 0}},
  };
  for (const auto& [a, b] : cases) {
    const std::int64_t dx = std::int64_t{a.x} * 96 + a.sx - (std::int64_t{b.x} * 96 + b.sx);
    const std::int64_t dy = std::int64_t{a.y} * 96 + a.sy - (std::int64_t{b.y} * 96 + b.sy);
    const auto sum = static_cast<std::uint64_t>(dx * dx + dy * dy);
    const std::int32_t d = tail::distance(a, b);
    EXPECT_LE(std::uint64_t(d) * std::uint64_t(d), sum);
    EXPECT_GT(std::uint64_t(d + 1) * std::uint64_t(d + 1), sum);
  }
  EXPECT_EQ(tail::distance({0, 0, 0, 0}, {3, 4, 0, 0}), 480);
}

// From the tile's corner, at most `step` tiles, along the angle.
TEST(TailMove, MoveTowardsAlongTheAngle) {
  struct Case {
    SavedPos to;
    std::int32_t step;
    SavedPos out;
  };
  const std::vector<Case> cases{
      {{15, 5, 48, 48}, 5, {10, 5, 0, 0}},    // east, five tiles
      {{5, 0, 48, 48}, 3, {5, 2, 0, 0}},      // north
      {{0, 5, 48, 48}, 20, {0, 5, 0, 0}},     // west, no farther than the target
      {{5, 15, 48, 48}, 2, {5, 7, 0, 0}},     // south
  };
  for (const auto& c : cases) {
    Fx fx;
    const auto out = tail::move_towards(fx.w, fx.run, {5, 5, 48, 48}, c.to, c.step);
    EXPECT_EQ(out, c.out) << c.to.x << "," << c.to.y;
  }
}

// Most of the squad within 95 fine units with a clear line.
TEST(TailStrike, MostOfTheSquadClose) {
  Fx fx;
  Person p = fx.load(fx.leader);
  const SavedPos here{2, 2, 60, 48};
  EXPECT_TRUE(sim::orders::fight::strong_d8(p, fx.w, fx.run, here));
  fx.move(fx.sq[1], 9, 9);
  fx.move(fx.sq[2], 9, 9);
  EXPECT_FALSE(sim::orders::fight::strong_d8(p, fx.w, fx.run, here));
  EXPECT_EQ(tail::c4_at(fx.w, fx.sq[1], {7, 7, 30, 30}), (SavedPos{2, 2, 0, 0}));
  EXPECT_EQ(tail::c4_at(fx.w, fx.leader, {7, 7, 30, 30}), (SavedPos{7, 7, 0, 0}));
}

}  // namespace
