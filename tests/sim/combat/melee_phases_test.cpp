// The close-combat checks of the gang ticks: pairing a waiting fighter with
// an opponent, a beaten squad, blows counted at their striking frame, and a
// waiting fighter's goal dropped or his queue cleared.
#include "sim/combat/melee_phases.hpp"

#include <gtest/gtest.h>

#include "sim/combat/melee.hpp"
#include "sim/combat/support/gang_street.hpp"
#include "sim/world/person.hpp"

namespace {

namespace mp = sim::combat::melee_phases;
namespace word = sim::combat::melee::word;
namespace gk = sim::world::goals::kind;
using sim::world::Person;
using sim::world::goals::Goal;
using sim::world::object::ObjId;

Goal fight(std::uint32_t opponent, std::uint8_t phase = 1, std::uint8_t strength = 15) {
  Goal g = Goal::make(gk::MELEE);
  g.set_u32(0x08, opponent);
  g.set_u8(0x0C, phase);
  g.set_u32(0x10, word::with_strength(g.u32(0x10), strength));
  return g;
}

struct Fx : gang_street::GangStreet {
  void goals(ObjId id, std::vector<Goal> gs, std::uint8_t action = 0) {
    Person p = load(id);
    p.goals.assign(gs.begin(), gs.end());
    p.action = action;
    run.store(w, p);
  }
};

// Our squad (leader, two hoods) meets theirs: our leader fights their hood
// 1, so their side is their squad, whose waiting member is the partner.
TEST(MeleePhases, FindPartner) {
  struct Case {
    const char* name;
    bool leader_fights, opponent_dead, their_leader_busy, their_member_waits;
    std::optional<std::size_t> want;  // index into theirs
  };
  const Case cases[] = {
      {"their leader waits", true, false, false, false, 0},
      {"a member of theirs waits", true, false, true, true, 2},
      {"nobody of theirs waits", true, false, true, false, std::nullopt},
      {"a dead opponent is passed over", true, true, false, false, std::nullopt},
      {"nobody of ours fights", false, false, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    Fx fx;
    const auto us = fx.squad(5, 5, 1, 2), them = fx.squad(6, 5, 2, 2);
    if (c.leader_fights) fx.goals(us[0], {fight(them[1] + 1)});
    if (c.opponent_dead) fx.w.obj_mut(them[1]).data.actor()->bits_24b = 1;
    fx.goals(them[0], {fight(c.their_leader_busy ? us[0] + 1 : 0)});
    fx.goals(them[1], {fight(us[0] + 1)});
    fx.goals(them[2], {fight(c.their_member_waits ? 0 : us[1] + 1)});
    const auto got = mp::find_partner(fx.w, fx.run, us[0]);
    EXPECT_EQ(got, c.want ? std::optional<ObjId>(them[*c.want]) : std::nullopt) << c.name;
  }
  // The first engaged member of the squad gives the candidate.
  Fx fx;
  const auto us = fx.squad(5, 5, 1, 2), them = fx.squad(6, 5, 2, 1);
  fx.goals(us[2], {fight(them[1] + 1)});
  fx.goals(them[0], {fight(0)});
  EXPECT_EQ(mp::find_partner(fx.w, fx.run, us[0]), them[0]);
}

TEST(MeleePhases, BeatenAndUnpaired) {
  struct Case {
    const char* name;
    std::uint8_t action, own, member;  // strengths
    std::size_t hoods;
    bool beaten;
  };
  const Case cases[] = {
      {"worn out", 18, 2, 1, 2, true},         {"no hoods", 28, 0, 0, 0, true},
      {"action 27", 27, 2, 2, 2, false},       {"a fresh member", 22, 2, 3, 2, false},
      {"a fresh leader", 13, 3, 0, 1, false},
  };
  for (const auto& c : cases) {
    Fx fx;
    const auto us = fx.squad(5, 5, 1, c.hoods);
    fx.goals(us[0], {fight(0, 1, c.own)}, c.action);
    for (std::size_t i = 1; i < us.size(); ++i) fx.goals(us[i], {fight(0, 1, c.member)});
    EXPECT_EQ(mp::squad_beaten(fx.w, fx.run, fx.load(us[0])), c.beaten) << c.name;
    EXPECT_TRUE(mp::all_unpaired(fx.w, fx.run, fx.load(us[0]))) << c.name;
    if (us.size() > 1) {
      fx.goals(us.back(), {fight(us[0] + 1)});
      EXPECT_FALSE(mp::all_unpaired(fx.w, fx.run, fx.load(us[0]))) << c.name;
    }
  }
  // A member out of close combat spoils the beaten squad.
  Fx fx;
  const auto us = fx.squad(5, 5, 1, 1);
  fx.goals(us[0], {fight(0, 1, 1)}, 18);
  fx.goals(us[1], {Goal::make(gk::STAND)});
  EXPECT_FALSE(mp::squad_beaten(fx.w, fx.run, fx.load(us[0])));
}

// A hood's striking frame counts a blow; a waiting hood is paired through
// his squad, and one without a squad drops his close-combat goal.
TEST(MeleePhases, HoodPhase7) {
  Fx fx;
  const auto us = fx.squad(5, 5, 1, 1), them = fx.squad(6, 5, 2, 0);
  Person h = fx.load(us[1]);
  h.goals = {fight(them[0] + 1, 1)};
  h.look = 0;
  h.action = 15;
  h.frame = 4;
  mp::hood_phase7(h, fx.w, fx.run);
  EXPECT_EQ(fx.w.shot_count(us[1]), 1);
  h.frame = 3;
  mp::hood_phase7(h, fx.w, fx.run);
  EXPECT_EQ(fx.w.shot_count(us[1]), 1);

  // Our leader fights their leader, who waits for nobody: the hood is
  // paired with their leader and keeps the goal (the goal tick that
  // follows unpairs him again, as their leader does not fight him).
  fx.goals(us[0], {fight(them[0] + 1)});
  fx.goals(them[0], {fight(0)});
  h = fx.load(us[1]);
  h.goals = {fight(0, 7), Goal::make(gk::STAND)};
  mp::hood_phase7(h, fx.w, fx.run);
  ASSERT_EQ(h.goals.size(), 2u);
  EXPECT_EQ(h.goals.front().kind(), gk::MELEE);

  // No squad: the waiting goal goes, the next one starts.
  fx.w.obj_mut(us[1]).links.clear();
  h.goals = {fight(0, 7), Goal::make(gk::STAND)};
  mp::hood_phase7(h, fx.w, fx.run);
  ASSERT_EQ(h.goals.size(), 1u);
  EXPECT_EQ(h.goals.front().kind(), gk::STAND);
}

// A squad member waiting in phase 7 whose squad is ready loses his whole
// queue, though a member is still paired; when that member's fight keeps
// the squad from being ready, he keeps it.
TEST(MeleePhases, GangsterPhase7WithoutPartner) {
  for (const bool ready : {true, false}) {
    Fx fx;
    const auto us = fx.squad(5, 5, 1, 1), them = fx.squad(6, 5, 2, 0);
    fx.goals(us[1], {fight(them[0] + 1)});
    if (ready) {
      // On order type 4 the squad test passes the member by.
      Person member = fx.load(us[1]);
      member.head->order_type = 4;
      fx.run.store(fx.w, member);
    }
    Person lead = fx.load(us[0]);
    lead.goals = {fight(0, 7), Goal::make(gk::STAND)};
    mp::gangster_phase7(lead, fx.w, fx.run);
    if (ready) {
      EXPECT_TRUE(lead.goals.empty());
    } else {
      ASSERT_EQ(lead.goals.size(), 2u);
      EXPECT_EQ(lead.goals.front().u32(0x08), 0u);
    }
  }
}

}  // namespace
