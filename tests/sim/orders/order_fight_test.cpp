/*
 * Checks when a squad may attack and how a fight order ends. The first tests cover the odds, from
 * the bare arithmetic of outnumber_calc to outnumber_ok, which counts the target's side in a
 * world. The later ones put a target on the leader's route link, give him an order in a chosen
 * phase, run step or fail once, and read the outcome from the order's flags and the gang's log.
 */
#include "sim/orders/fight/order_fight.hpp"

#include <gtest/gtest.h>

#include "squad_fx.hpp"

namespace {

using namespace sim::orders::fight;
using namespace squad_fx;

// Both sides count their leader, so 3 hoods against a count of 3 is 4 against 4, and equal numbers
// pass. Being armed widens nothing without priority. With priority the limit is one and a half
// times the own side, or twice when armed: 9 against 4 fails because 9 is more than 8. Without a
// found target side the count of 99 is ignored.
TEST(OutnumberCalc, PriorityAndArmsWidenTheOdds) {
  struct Case {
    std::uint32_t hoods;
    bool found;
    std::int32_t count;
    bool priority, armed, ok;
  };
  for (const auto& c : std::vector<Case>{{3, true, 3, false, false, true},   // 4 against 4
                                         {3, true, 4, false, true, false},   // 4 against 5
                                         {3, true, 7, true, true, true},     // 8 <= 2 x 4
                                         {3, true, 8, true, true, false},
                                         {3, true, 5, true, false, true},    // 2 x 6 <= 3 x 4
                                         {3, true, 6, true, false, false},
                                         {0, false, 99, false, false, true}, // 1 against 1
                                         {0, true, 1, false, false, false}})
    EXPECT_EQ(outnumber_calc(c.hoods, c.found, c.count, c.priority, c.armed), c.ok)
        << c.hoods << " " << c.count << " " << c.priority << c.armed;
}

// The leader's squad of four against a rival leader of `hoods` hoods, or a
// hood of his squad, or a hood whose leader is gone.
TEST(OutnumberOk, TheTargetSideBySquad) {
  struct Case {
    const char* what;
    std::size_t hoods;
    bool via_hood, leader_gone;
    bool ok;
  };
  // Aiming at a hood counts his whole squad, so 4 hoods and their leader make 5 against 4. Once
  // that leader is gone the same hood counts alone. The rows that aim at a hood need at least one,
  // since the target is the front of the list.
  for (const auto& c : std::vector<Case>{{"leader of 3", 3, false, false, true},
                                         {"leader of 4", 4, false, false, false},
                                         {"hood of a squad of 5", 4, true, false, false},
                                         {"hood without a leader", 4, true, true, true}}) {
    Fx fx;
    auto rival = world_fx::person(Class::Gangster, 8, 8);
    rival.data.entity()->kind = 0x1C;
    const ObjId r = fx.w.add_object(Class::Gangster, rival.data);
    std::vector<ObjId> hoods;
    for (std::size_t i = 0; i < c.hoods; ++i) {
      auto h = world_fx::person(Class::Hood, 8, 9);
      h.data.entity()->kind = 0x1D;
      hoods.push_back(fx.w.add_object(Class::Hood, h.data));
      fx.w.obj_mut(hoods.back()).links.push_back(world_fx::link("+0xBC", To{r}));
    }
    // The squad is linked both ways: hoods point to their leader, and he lists them as children.
    fx.w.obj_mut(r).children.push_back({"hoods", hoods});
    if (c.leader_gone) fx.w.dead.insert(r);
    const ObjId target = c.via_hood ? hoods.front() : r;
    EXPECT_EQ(outnumber_ok(fx.w, fx.load(LEADER), target), c.ok) << c.what;
  }
}

TEST(OutnumberOk, OtherTargetsNeverOutnumber) {
  Fx fx;
  EXPECT_TRUE(outnumber_ok(fx.w, fx.load(LEADER), GANG));
}

TEST(Leader, TheSquadLeaderOfAGangsterTarget) {
  Fx fx;
  // Member 1 alone is given a leader link here. A leader resolves to himself, while member 2
  // without a link and the gang object yield false.
  fx.w.obj_mut(1).links.push_back(world_fx::link("+0xBC", To{LEADER}));
  EXPECT_EQ(leader(fx.w, 1), (std::pair<bool, ObjId>{true, LEADER}));
  EXPECT_EQ(leader(fx.w, LEADER), (std::pair<bool, ObjId>{true, LEADER}));
  EXPECT_FALSE(leader(fx.w, 2).first);
  EXPECT_FALSE(leader(fx.w, GANG).first);
}

TEST(Fail, ADyingTargetIsNotReported) {
  // The order is marked done for all three values; the report is written at 0 alone.
  for (std::uint8_t life : {0, 1, 2}) {
    Fx fx;
    fx.w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{2}));
    fx.w.obj_mut(2).data.actor()->bits_24b = life;
    Person p = fx.with_order(LEADER, 26, fl::PLANNED);
    fail(p, fx.w, true, 0x200004A01);
    EXPECT_TRUE(fl::get(*p.head) & fl::DONE);
    std::size_t reports = 0;
    for (const auto& l : fx.w.logs.logs[1].lists) reports += l.size();
    EXPECT_EQ(reports, life == 0 ? 1u : 0u) << int{life};
  }
}

// A street target: a civilian at (6, 6) linked as the leader's target.
struct StreetFx : Fx {
  ObjId target = 0;
  StreetFx() {
    // Two by two blocks of 25 tiles make the 100 tiles, enough to hold the target at (6, 6).
    t.map.width = 2;
    t.map.height = 2;
    t.map.tiles.resize(100);
    auto o = world_fx::person(Class::Civilian, 6, 6);
    o.data.entity()->kind = 0x10;
    target = w.add_object(Class::Civilian, o.data);
    w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{target}));
  }
  // The failure reports (kind 8) of gang slot 1.
  std::size_t reports() {
    std::size_t n = 0;
    for (const auto& l : w.logs.logs[1].lists)
      for (const auto& m : l) n += m.kind == 8;
    return n;
  }
};

// The order is rewritten from type 26 to 24 and stays in phase 0 with no goals, so this step does
// nothing but convert it.
TEST(FightStep, AKillWithoutAFirearmBecomesAnAssault) {
  StreetFx fx;
  Person p = fx.with_order(LEADER, 26);
  step(p, fx.w, fx.run, true);
  EXPECT_EQ(p.head->order_type, 24);
  EXPECT_EQ(fl::phase_of(fl::get(*p.head)), 0);
  EXPECT_TRUE(p.goals.empty());
}

TEST(FightStep, AGoneTargetEndsTheOrderWithoutAReport) {
  StreetFx fx;
  // Gone means listed in the world's dead set, unlike a body marked in bits_24b. The head is
  // dropped altogether instead of being kept with DONE.
  fx.w.dead.insert(fx.target);
  Person p = fx.with_order(LEADER, 24, fl::PLANNED | 1 << 10);
  step(p, fx.w, fx.run, false);
  EXPECT_FALSE(p.head);
  EXPECT_EQ(fx.reports(), 0u);
}

TEST(FightStep, AKillAfterTheShotSucceedsOnADeadTargetAndFailsOnALivingOne) {
  for (bool dead : {false, true}) {
    StreetFx fx;
    if (dead) fx.w.obj_mut(fx.target).data.actor()->bits_24b = 2;
    Person p = fx.with_order(LEADER, 26, fl::PLANNED | 2 << 10);
    step(p, fx.w, fx.run, true);
    EXPECT_TRUE(fl::get(*p.head) & fl::DONE) << dead;
    // Both outcomes set DONE, so the phase tells them apart: success moves on from 2 to 3, failure
    // stays at 2 and leaves one report.
    EXPECT_EQ(fl::phase_of(fl::get(*p.head)), dead ? 3 : 2) << dead;
    EXPECT_EQ(fx.reports(), dead ? 0u : 1u) << dead;
  }
}

TEST(FightStep, AnAssaultOfADeadTargetInTheStreetFails) {
  StreetFx fx;
  fx.w.obj_mut(fx.target).data.actor()->bits_24b = 1;
  Person p = fx.with_order(LEADER, 24, fl::PLANNED | 1 << 10);
  step(p, fx.w, fx.run, false);
  EXPECT_TRUE(fl::get(*p.head) & fl::DONE);
  EXPECT_EQ(fx.reports(), 1u);
}

TEST(HoldGround, StandsDropAndWalksAreMarked) {
  Fx fx;
  Person p = fx.with_order(LEADER, 24);
  p.goals = {goal(goals::kind::STAND), goal(goals::kind::WALK), goal(goals::kind::STAND)};
  hold_ground(p, fx.run);
  // Has to stop the test on a wrong count, because the next line indexes the first goal.
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals[0].u8(16), 1);
  EXPECT_TRUE(fl::get(*p.head) & fl::PATH_MODE);
}

}  // namespace
