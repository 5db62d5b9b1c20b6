/*
 * Checks how the FBI turns pooled agents into leaders for raids and investigations, and how its
 * purge strips a lawyer's list of bribed officials. Starting a team takes an agent out of list
 * type13, rebuilds him as a leader in type14 and queues an order on him. In the purge tests
 * purge_due decides whether a call removes bribes or only counts bribed officers. The builder is
 * filled first and the World made from it, because the calls change the World. Several tests also
 * pin the number of random draws, so one draw more or fewer counts as a change of behaviour.
 */
#include "sim/law/police_week/fbi_actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/gangs/resources.hpp"
#include "sim/law/police_week/fbi_leaders.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// Copies the span into a vector because std::span has no operator== for EXPECT_EQ to use.
std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// A single link at place (0, 0, 0), as `named` lists it.
std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>> one(ObjId to) { return {{{0, 0, 0}, To{to}}}; }

// An FBI object with `agents` agents in its pool, a solved case at (6, 7)
// on a 4 x 3 city.
struct Fbi {
  Builder b;
  ObjId fbi = b.add(Class::FbiHead, 1);
  ObjId event = b.add(Class::CrimeEvent, 2);
  std::vector<ObjId> agents;
  // The agents join list type13 in the order they are made, so agents[0] is also the first in the
  // pool.
  explicit Fbi(int n) {
    for (int i = 0; i < n; ++i) {
      agents.push_back(b.add(Class::FbiAgent, 10 + static_cast<std::uint32_t>(i)));
      b.own(fbi, "type13", agents.back());
    }
    auto& e = *b[event].data.get<Class::CrimeEvent>();
    e.pos = {6, 7, 20, 30};
    e.bits_14a = 4;
  }
  // The serial starts at 40 so that OrderHeads can tell the value an order took from the value
  // left afterwards.
  World world() {
    World w = b.world();
    w.game.city = city_fx::city_of(4, 3, 2).game.city;
    w.assets = kit_fx::assets(4);
    w.tables.crime_types.resize(61);
    // Entry 21 has the number of the raid's order type; its value1 comes back as the countdown of
    // the raid order.
    w.tables.crime_types[21].value1 = 0x1234;
    w.lists.fbi = fbi;
    w.order_serial = 40;
    w.rng.state = 99;
    return w;
  }
};

// One agent of the pool becomes the leader before the others are picked. From 11 agents 10 remain,
// 7 join and the picking costs 8 draws, one more than joined. From 4 agents 3 remain, all join and
// it costs 3. From 1 agent nobody is left to join, yet the leader still gets his truck and its
// three draws.
TEST(FbiActions, ArrestTeamTakesAtMostSevenAgents) {
  struct Case {
    int pool;  // before the leader is made from it
    std::size_t joined;
    std::uint64_t draws;
  };
  // The leader's draw, the agents' and the truck's three.
  for (const Case c : {Case{11, 7, 1 + 8 + 3}, Case{4, 3, 1 + 3 + 3}, Case{1, 0, 1 + 3}}) {
    Fbi f(c.pool);
    World w = f.world();
    const auto map = w.place_map_shared();
    const auto team = pw::fbi_start_arrest_team(w, *map, f.fbi, f.event);
    ASSERT_TRUE(team) << c.pool;
    EXPECT_EQ(team->agents.size(), c.joined) << c.pool;
    EXPECT_EQ(w.rng.drawn, c.draws) << c.pool;
    ASSERT_TRUE(team->truck);
    EXPECT_EQ(w.obj(*team->truck).owner->id, team->leader);
    EXPECT_EQ(ids(w.obj(f.fbi).child_list("type14")), (std::vector<ObjId>{team->leader}));
    // The tie is kept from the member's side too: an agent points to his leader through +0x88, and
    // the leader to his case through +0xBC.
    for (const ObjId a : team->agents) EXPECT_EQ(named(w, a, "+0x88"), one(team->leader));
    EXPECT_EQ(named(w, team->leader, "+0xBC"), one(f.event));
  }
}

// Runs both ways of making a leader against one set of expectations. The raid returns its leader,
// while the investigation returns only a count, so its leader is read from type14.
TEST(FbiActions, OrderHeads) {
  for (const bool raid : {true, false}) {
    Fbi f(2);
    World w = f.world();
    const auto map = w.place_map_shared();
    ObjId leader = 0;
    if (raid) {
      leader = pw::fbi_start_arrest_team(w, *map, f.fbi, f.event)->leader;
    } else {
      ASSERT_EQ(pw::fbi_start_investigation(w, f.fbi, f.event), 1);
      leader = w.obj(f.fbi).child_list("type14")[0];
      // An investigation also writes to the case: it names the leader as its lead, and its state
      // goes from 4 to 2.
      EXPECT_EQ(named(w, f.event, "+0x2C"), one(leader));
      EXPECT_EQ(w.obj(f.event).data.get<Class::CrimeEvent>()->bits_14a, 2);
    }
    // Two serials are used up, 40 to 42. The order head has the starting 40 in order_id and
    // serial, and the final 42 in g_79d59c.
    EXPECT_EQ(w.order_serial, 42);
    const auto& q = w.obj(leader).data.part<p::Type13>()->routes;
    ASSERT_EQ(q.size(), 1u);
    const auto& h = q[0].head;
    EXPECT_EQ(h.order_type, raid ? 21 : 33);
    EXPECT_EQ(h.bits_0c, (std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(raid ? 0x80 : 0), 0}));
    EXPECT_EQ(std::tuple(h.order_id, h.serial, h.g_79d59c, h.hire_kind, h.setup_kind), std::tuple(40, 40, 42, 16, 13));
    EXPECT_EQ(h.countdown, raid ? 0x1234 : 0);
    // A raid is sent to the position of the case; an investigation has no target, shown by a tile
    // of -1, -1 with the 48, 48 centre values.
    EXPECT_EQ(h.pos_14, raid ? (o::Pos{6, 7, 20, 30}) : (o::Pos{-1, -1, 48, 48}));
    EXPECT_EQ(h.pos_4a, (o::Pos{-1, -1, 48, 48}));
  }
}

// A suspect must match in both class and kind: one gangster has the wrong kind, and the policeman
// has the right kind but the wrong class. The pool's single agent is spent on the first team, so
// the later calls find it empty.
TEST(FbiActions, SuspectsOnTheTileAndTheStartsThatMakeNobody) {
  Fbi f(1);
  const ObjId gangster = f.b.add(Class::Gangster, 30), wrong_kind = f.b.add(Class::Gangster, 31), cop = f.b.add(Class::Policeman, 32);
  f.b[gangster].data.entity()->kind = 28;
  f.b[wrong_kind].data.entity()->kind = 20;
  f.b[cop].data.entity()->kind = 28;
  World w = f.world();
  for (const ObjId id : {gangster, wrong_kind, cop}) {
    // The people stand at 48, 48 and the case at 20, 30 of the same tile, so the match is by tile
    // and not by the finer position.
    w.obj_mut(id).data.entity()->pos = {6, 7, 48, 48};
    w.place_on_map(id);
  }
  const auto map = w.place_map_shared();
  const auto team = pw::fbi_start_arrest_team(w, *map, f.fbi, f.event);
  ASSERT_TRUE(team);
  EXPECT_EQ(team->suspects, (std::vector<ObjId>{gangster}));
  EXPECT_EQ(w.obj(gangster).data.part<p::HoodBase>()->flags & 0x40, 0x40u);
  EXPECT_EQ(w.obj(wrong_kind).data.part<p::HoodBase>()->flags & 0x40, 0u);
  // An empty pool: no leader, no draw.
  const auto drawn = w.rng.drawn;
  EXPECT_FALSE(pw::fbi_start_arrest_team(w, *map, f.fbi, f.event));
  EXPECT_EQ(pw::fbi_start_investigation(w, f.fbi, f.event), 0);
  EXPECT_EQ(w.rng.drawn, drawn);
}

TEST(FbiActions, ALeaderForNoCrimeEventGoesBackToThePool) {
  Fbi f(1);
  const ObjId not_event = f.b.add(Class::Policeman, 40);
  World w = f.world();
  const auto map = w.place_map_shared();
  EXPECT_FALSE(pw::fbi_start_arrest_team(w, *map, f.fbi, not_event));
  EXPECT_EQ(w.rng.drawn, 1u);  // the leader's draw is taken all the same
  const auto pool = w.obj(f.fbi).child_list("type13");
  ASSERT_EQ(pool.size(), 1u);
  // The agent was rebuilt as a leader and then back as an agent, and a rebuild gives a new object.
  // An id held from before the call no longer names the man in the pool.
  EXPECT_NE(pool[0], f.agents[0]);
  EXPECT_EQ(w.obj(pool[0]).cls, Class::FbiAgent);
  EXPECT_EQ(w.obj(pool[0]).data.part<p::Type13>()->base.base.base.base.kind, 19);
  EXPECT_TRUE(w.obj(f.fbi).child_list("type14").empty());
}

// A gang in slot 0 whose lawyer has bribes on the officials given.
struct Payroll {
  Builder b;
  ObjId fbi = b.add(Class::FbiHead, 1);
  ObjId gang = b.add(Class::Gang, 2);
  ObjId lawyer = b.add(Class::Lawyer, 3);
  ObjId police = b.add(Class::PoliceHead, 4);
  Payroll() { b.own(gang, "t1b", lawyer); }
  void bribe(ObjId official) {
    auto& pairs = b[lawyer].data.get<Class::Lawyer>()->pairs;
    // The place of the link is the size before the new pair is added, so link and pair share an
    // index: 0 for the first bribe, 1 for the second. Adding the pair first would put them one
    // apart.
    b.link(lawyer, "pairs.+4", To{official}, {static_cast<std::uint32_t>(pairs.size()), 0, 0});
    pairs.emplace_back();
  }
  World world(bool armed) {
    World w = b.world();
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = gang;
    w.lists.police = police;
    w.obj_mut(fbi).data.get<Class::FbiHead>()->purge_due = armed ? 1 : 0;
    return w;
  }
};

TEST(FbiActions, ThePurgeShareOfALawyersOfficials) {
  struct Case {
    std::uint8_t rate;
    std::size_t removed;
  };
  // The rate is applied to the three bribes in 512ths: 3 x 170 = 510 falls short of one, 3 x 171 =
  // 513 reaches it, and 3 x 255 = 765 is still below two.
  for (const Case c : {Case{170, 0}, Case{171, 1}, Case{255, 1}}) {
    Payroll f;
    const ObjId hood = f.b.add(Class::Hood, 10), cop = f.b.add(Class::Policeman, 11), cop2 = f.b.add(Class::Policeman, 12);
    // Only cop is in the police's list; cop2 has no owner, which covers a bribed officer outside
    // it.
    f.b.own(f.police, "type11", cop);
    for (const ObjId id : {hood, cop, cop2}) f.bribe(id);
    World w = f.world(true);
    w.obj_mut(hood).data.actor()->hostility[0] = 100;
    w.obj_mut(cop).data.get<Class::Policeman>()->bits_90 = 0x13;
    w.obj_mut(cop2).data.get<Class::Policeman>()->bits_90 = 0x13;
    const auto r = pw::fbi_purge(w, f.fbi, c.rate);
    EXPECT_EQ(r.removed.size(), c.removed) << int(c.rate);
    EXPECT_EQ(w.rng.drawn, c.removed) << int(c.rate);
    EXPECT_FALSE(r.counted);
    // The purge disarms itself even when the share comes to nothing, as at rate 170.
    EXPECT_EQ(w.obj(f.fbi).data.get<Class::FbiHead>()->purge_due, 0u);
    EXPECT_EQ(sim::gangs::resources::bribes(w, f.lawyer).size(), 3 - c.removed);
    // The draw decides which of the three is removed, so the checks depend on who it was.
    for (const ObjId who : r.removed) {
      EXPECT_EQ(w.obj(who).data.actor()->bits_24b, 3);
      // 100 x 4 = 400 is cut to 255, the most the byte holds.
      if (who == hood) { EXPECT_EQ(w.obj(hood).data.actor()->hostility[0], 255); }
      // Only the lowest bit goes, 0x13 to 0x12; the other marks stay.
      if (who != hood) { EXPECT_EQ(w.obj(who).data.get<Class::Policeman>()->bits_90, 0x12); }
      if (who == cop) { EXPECT_TRUE(w.obj(f.police).child_list("type11").empty()); }
    }
  }
}

TEST(FbiActions, HostilityOfAPurgedGangPersonFourfoldUpTo255) {
  for (const auto& [before, after] : {std::pair{100, 255}, std::pair{40, 160}}) {
    Payroll f;
    const ObjId hood = f.b.add(Class::Hood, 10);
    for (int i = 0; i < 3; ++i) f.bribe(hood);
    World w = f.world(true);
    w.obj_mut(hood).data.actor()->hostility[0] = static_cast<std::uint8_t>(before);
    const auto r = pw::fbi_purge(w, f.fbi, 170);  // 3 x 170 < 512: none
    EXPECT_TRUE(r.removed.empty());
    // The call at rate 170 removed nobody but cleared purge_due, so it must be armed again or the
    // next call would only count.
    w.obj_mut(f.fbi).data.get<Class::FbiHead>()->purge_due = 1;
    const auto r2 = pw::fbi_purge(w, f.fbi, 255);
    ASSERT_EQ(r2.removed, (std::vector<ObjId>{hood}));
    // Three bribes name him, but the factor is applied once: 40 becomes 160, not four times that
    // again.
    EXPECT_EQ(w.obj(hood).data.actor()->hostility[0], after);
    EXPECT_TRUE(sim::gangs::resources::bribes(w, f.lawyer).empty());  // every bribe naming him goes
  }
}

// An unarmed call counts the police's bribed officers and arms the purge for a later call. The
// limit is strict: 100 officers leave it unarmed, 101 arm it.
TEST(FbiActions, MoreThanAHundredBribedOfficersArmThePurge) {
  for (const auto& [bribed, armed] : {std::pair{100, false}, std::pair{101, true}}) {
    Payroll f;
    for (int i = 0; i < 102; ++i) f.b.own(f.police, "type11", f.b.add(Class::Policeman, 100 + static_cast<std::uint32_t>(i)));
    World w = f.world(false);
    const auto pool = w.obj(f.police).child_list("type11");
    // The marks alternate between 0x19 and 0x1C, so an officer must count whichever of the low
    // bits 1 and 4 he has. The rest of the 102 stay unmarked and must not be counted.
    for (int i = 0; i < bribed; ++i) w.obj_mut(pool[static_cast<std::size_t>(i)]).data.get<Class::Policeman>()->bits_90 = 0x18 | (i % 4 == 0 ? 1 : 4);
    const auto r = pw::fbi_purge(w, f.fbi, 200);
    EXPECT_TRUE(r.counted);
    EXPECT_EQ(r.count, static_cast<std::uint32_t>(bribed));
    EXPECT_EQ(w.obj(f.fbi).data.get<Class::FbiHead>()->purge_due, armed ? 1u : 0u);
    EXPECT_EQ(w.rng.drawn, 0u);
  }
}

}  // namespace
