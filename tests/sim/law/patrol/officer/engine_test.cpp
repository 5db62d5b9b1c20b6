// One tick of an officer: who is stepped, the empty queue, the vehicle and
// fall goals, the officer's death and the shot of the fire phase.
#include "sim/law/patrol/officer/engine.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/officer/officer_fx.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/law/patrol/officer/shoot.hpp"
#include "sim/world/people_anims.hpp"

namespace {

using namespace officer_fx;
namespace off = sim::law::patrol::officer;
namespace gk = sim::world::goals::kind;
using sim::world::goals::Goal;

void step(Fx& fx, sim::world::Person& p, std::uint32_t options = 0) {
  std::uint8_t scratch = 0;
  off::engine(p, fx.w, fx.run, scratch, options);
}

TEST(OfficerEngine, StepsOnlyOfficersWithOrders) {
  Fx fx;
  auto hood = fx.person(fx.hood(3, 3));
  hood.goals.assign(1, Goal::make(gk::STAND));
  const auto before = hood;
  step(fx, hood);
  EXPECT_EQ(hood, before);

  auto cop = fx.person(fx.cop1);
  cop.head.reset();
  cop.goals.assign(1, Goal::make(gk::STAND));
  step(fx, cop);
  EXPECT_EQ(cop.tick_counter, 0) << "no periodic work without an order";
  EXPECT_EQ(cop.goals.size(), 1u);
}

TEST(OfficerEngine, EmptyQueueStandsForTheSquad) {
  Fx fx;
  auto cop = fx.person(fx.cop1);
  cop.goals.clear();
  step(fx, cop);
  ASSERT_EQ(cop.goals.size(), 1u);
  EXPECT_EQ(cop.goals.front().kind(), gk::STAND);
  EXPECT_EQ(cop.goals.front().u16(8), 0);
  EXPECT_EQ(cop.goals.front().u8(10), 1);
  EXPECT_EQ(cop.head->order_type, 4);
}

// A standing officer's facing outside its animation's directions becomes 0
// and 4 at every count: a plain step, a scan (32) and a delivery (16 + 8);
// a facing inside stays.
TEST(OfficerEngine, StandClampsTheFacingAtEveryCount) {
  struct Case {
    std::uint8_t counter, dirs, heading, back, want_heading, want_back;
  };
  const Case cases[] = {{0, 8, 9, 1, 0, 4},  {0, 8, 1, 12, 0, 4}, {0, 8, 3, 7, 3, 7}, {0, 4, 2, 6, 0, 4},
                        {0, 4, 1, 3, 1, 3},  {31, 8, 9, 1, 0, 4}, {31, 4, 2, 6, 0, 4}, {7, 8, 1, 12, 0, 4},
                        {7, 4, 2, 6, 0, 4},  {7, 8, 3, 7, 3, 7}};
  for (const Case& c : cases) {
    Fx fx;
    sim::world::PeopleAnims anims;
    anims.anims.assign(1, std::vector<std::vector<std::int8_t>>(c.dirs, std::vector<std::int8_t>(8, 2)));
    fx.run.tables.anims = &anims;
    auto cop = fx.person(fx.cop1);
    Goal stand = Goal::make(gk::STAND);
    stand.set_u16(8, 500);
    cop.goals.assign(1, stand);
    cop.anim = 0;
    cop.tick_counter = c.counter;
    cop.heading = c.heading;
    cop.back_heading = c.back;
    step(fx, cop);
    EXPECT_EQ(cop.anim, 0);
    EXPECT_EQ(cop.heading, c.want_heading) << int(c.counter) << " " << int(c.dirs) << " " << int(c.heading);
    EXPECT_EQ(cop.back_heading, c.want_back) << int(c.counter) << " " << int(c.dirs) << " " << int(c.back);
  }
}

TEST(OfficerEngine, VehicleGoalStages) {
  Fx fx;
  const ObjId thing = fx.hood(2, 2);
  struct Case {
    std::uint8_t stage;
    std::uint32_t vehicle;  // id + 1
    std::size_t goals_left;
    std::uint8_t stage_after;
  };
  // Stage 1 with anything but a car or truck is in at once; with no vehicle
  // it waits; an unknown stage drops the goal.
  const Case cases[] = {{1, thing + 1, 2, 2}, {1, 0, 2, 1}, {9, thing + 1, 1, 0}};
  for (const auto& c : cases) {
    auto cop = fx.person(fx.cop1);
    Goal g = Goal::make(gk::CAR);
    g.set_u32(8, c.vehicle);
    g.set_u8(12, c.stage);
    cop.goals.assign({g, Goal::make(gk::STAND)});
    step(fx, cop);
    ASSERT_EQ(cop.goals.size(), c.goals_left) << int(c.stage);
    if (c.goals_left == 2) { EXPECT_EQ(cop.goals.front().u8(12), c.stage_after); }
  }
}

// A fall with weapon 12 ends in death at the end of the first animation:
// the body stays on the map and the officer leaves the squad and the police.
TEST(OfficerEngine, FallWithWeaponTwelveDiesAtOnce) {
  Fx fx;
  auto cop = fx.person(fx.cop1);
  cop.look = 12;
  cop.goals.assign(1, Goal::make(4));
  fx.w.obj_mut(fx.cop1).links.push_back(world_fx::link("+0x2C", world_fx::To{fx.cop2}));
  fx.w.obj_mut(fx.police).children.push_back({"type11", {fx.cop1, fx.cop2}});
  step(fx, cop);
  EXPECT_EQ(cop.bits_24b, 2);
  EXPECT_TRUE(cop.goals.empty());
  EXPECT_FALSE(cop.head);
  EXPECT_EQ(fx.w.obj(fx.cop1).child_list("members").size(), 0u);
  const auto squad = fx.w.obj(fx.detective).child_list("members");
  EXPECT_EQ(std::vector<ObjId>(squad.begin(), squad.end()), std::vector<ObjId>{fx.cop2});
  const auto pool = fx.w.obj(fx.police).child_list("type11");
  EXPECT_EQ(std::vector<ObjId>(pool.begin(), pool.end()), std::vector<ObjId>{fx.cop2});
  EXPECT_FALSE(fx.w.obj(fx.cop1).link("+0x2C"));
  EXPECT_FALSE(fx.w.obj(fx.cop1).link("+0x88"));

  step(fx, cop);
  EXPECT_EQ(cop.bits_24b, 2) << "nothing more after death";
}

// With six frames and speed 2 the fire phase shoots once, on the tick the
// frame wraps to 0, and then turns again for the next shot. The weapon
// tables hit only at the range of row `at` (the target stands two tiles
// off): a hit draws one more (the damage) than a miss.
TEST(OfficerEngine, FirePhaseShootsWhenTheFrameWraps) {
  std::vector<std::uint32_t> fired;
  for (const std::size_t at : {2, 3}) {
    SCOPED_TRACE(at);
    Fx fx;
    sim::world::PeopleAnims anims;
    anims.anims.assign(1, std::vector<std::vector<std::int8_t>>(8, std::vector<std::int8_t>(6, 0)));
    fx.run.tables.anims = &anims;
    fx.w.speed = 2;
    std::vector<std::int32_t> hits(8, 0);
    hits[at] = 100000;
    fx.w.tables.hit_table.rows.assign(7, hits);
    fx.w.tables.damage_table.rows.assign(7, std::vector<std::int32_t>(32, 0));
    const ObjId target = fx.hood(8, 5);
    auto cop = fx.person(fx.cop1);
    Goal g = Goal::make(3);
    g.set_u32(8, target + 1);
    g.set_u8(12, 3);
    cop.goals.assign(1, g);
    cop.look = 1;
    cop.action = 7;
    cop.tick_counter = 0;
    for (int tick = 1; tick <= 3; ++tick) {
      const auto before = fx.w.rng;
      step(fx, cop);
      auto from = before;
      std::uint32_t n = 0;
      for (; n < 64 && !(from == fx.w.rng); ++n) from.next();
      if (tick < 3) EXPECT_EQ(n, 0u) << tick;
      else fired.push_back(n);
      EXPECT_EQ(cop.goals.front().u8(12), tick == 3 ? 2 : 3) << tick;
    }
    // The shot tells the target, who reports the attack to his gang (slot 1).
    const auto& reports = fx.w.logs.logs[1].lists[0];
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, 0);
    EXPECT_EQ(reports[0].from, target);
  }
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_GT(fired[1], 0u);
  EXPECT_EQ(fired[0], fired[1] + 1);
}

// A target that died and was replaced by an object carrying its game id
// stays the target; with no replacement the officer picks another.
TEST(OfficerEngine, ShootingGoalFollowsTheTargetsGameId) {
  for (const bool replaced : {true, false}) {
    Fx fx;
    const ObjId first = fx.hood(8, 5), other = fx.hood(7, 6);
    fx.w.dead.insert(first);
    ObjId twin = other;
    if (replaced) {
      twin = fx.hood(8, 6);
      fx.w.obj_mut(twin).data.actor()->game_id = fx.w.obj(first).data.actor()->game_id;
      fx.w.sync_game_id(twin);
      fx.w.list_add_unique(0, twin);  // where the identifier search finds it
    }
    fx.w.reindex();
    off::set_seen(fx.w, fx.cop1, std::vector<ObjId>{other});
    auto cop = fx.person(fx.cop1);
    Goal g = Goal::make(3);
    g.set_u32(8, first + 1);
    g.set_u8(12, 2);
    cop.goals.assign(1, g);
    cop.tick_counter = 7;  // the target check comes on tick byte 8
    step(fx, cop);
    ASSERT_FALSE(cop.goals.empty());
    EXPECT_EQ(cop.goals.front().u32(8), twin + 1) << replaced;
  }
}

// On the walk's target tick a gang person showing his colours is fired at;
// a policeman reports one who does not to his boss, an FBI agent walks on.
TEST(OfficerEngine, WalkingOfficerFiresOrReports) {
  struct Case {
    const char* name;
    bool fbi;
    std::uint32_t flags;
    bool fires, reports;
  };
  const Case cases[] = {{"colours", false, 0x20, true, false},
                        {"plain clothes", false, 0x40, false, true},
                        {"FBI, colours", true, 0x20, true, false},
                        {"FBI, plain clothes", true, 0x40, false, false}};
  for (const auto& c : cases) {
    Fx fx;
    const ObjId id = c.fbi ? fx.officer(Class::FbiAgent, 0x13, 6, 5) : fx.cop1;
    if (c.fbi) fx.w.obj_mut(id).links.push_back(world_fx::link("+0x88", world_fx::To{fx.detective}));
    const ObjId hood = fx.hood(8, 5, 1, c.flags);
    off::set_seen(fx.w, id, std::vector<ObjId>{hood});
    auto cop = fx.person(id);
    cop.head->order_type = 14;
    cop.goals.assign(1, Goal::make(gk::WALK));
    cop.tick_counter = 0;
    step(fx, cop);
    ASSERT_FALSE(cop.goals.empty()) << c.name;
    EXPECT_EQ(cop.goals.front().kind() == 3 && cop.goals.front().u32(8) == hood + 1, c.fires) << c.name;
    if (c.fires) { EXPECT_EQ(cop.head->order_type, 3) << c.name; }
    const auto m = off::pop_message(fx.w, fx.detective);
    EXPECT_EQ(m.has_value(), c.reports) << c.name;
    if (m) { EXPECT_EQ(*m, (off::Message{hood, 7})) << c.name; }  // the message names the suspect
  }
}

}  // namespace
