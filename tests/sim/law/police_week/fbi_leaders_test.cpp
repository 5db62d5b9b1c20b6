/*
 * Checks the weekly life of FBI leaders: cooling down their marks, walking the list while it
 * changes, moving men between pool and leadership, and settling the case a leader works on.
 * Becoming a leader or going back to the pool rebuilds the man as a new object, so the tests read
 * him again from type13 or from the returned id. The later tests run a leader's whole week, which
 * keeps, solves or closes his case, sends his agents back to the pool and hands over the people he
 * holds. Result counts, list membership and links are checked together because one step changes
 * all three.
 */
#include "sim/law/police_week/fbi_leaders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "sim/combat/gangster_die/heir.hpp"
#include "sim/law/police_week.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/law/police_week/fbi_investigations.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;

// The low four bits are this week's marks and move up into the next four, replacing last week's:
// 0x12 becomes 0x20. Above them each mark has a four-bit counter that drops by one, so 0x5A00
// becomes 0x4900. A mark set in both weeks puts its counter at 0xA instead: 0x11 gives 0xA10, and
// in 0xF000F8 the shared top mark turns the highest counter from F to A.
TEST(FbiProcessing, OfficersCoolDown) {
  struct Case {
    std::uint32_t before, after;
  };
  for (const Case& c : {Case{0x11, 0xA10}, Case{0x01, 0x10}, Case{0x10, 0}, Case{0x300, 0x200}, Case{0x12, 0x20},
                        Case{0xF000F8, 0xA00080}, Case{0x5A00, 0x4900}})
    EXPECT_EQ(pw::cool_down(c.before), c.after) << std::hex << c.before;
}

TEST(FbiProcessing, LeadersMembersAgentsAndTheGangCounts) {
  Builder b;
  const ObjId fbi = b.add(Class::FbiHead), leader = b.add(Class::FbiLeader), member = b.add(Class::FbiAgent),
              agent = b.add(Class::FbiAgent), cop = b.add(Class::Policeman);
  b.own(fbi, "type14", leader);
  b.own(leader, "members", member);
  b.own(fbi, "type13", agent);
  b.own(fbi, "type13", cop);
  World w = b.world();
  // Both calls report false while the world has no FBI object, and true once it is set below.
  EXPECT_FALSE(pw::fbi_week_processing(w));
  EXPECT_FALSE(pw::clear_leader_orders(w));
  w.lists.fbi = fbi;
  // The three bytes are one value, lowest first. Mark 1 is set in both weeks, so its counter is
  // set from 3 to 0xA rather than lowered to 2.
  for (const ObjId id : {leader, member, agent})
    w.obj_mut(id).data.part<formats::save::objects::person::Type13>()->bits_90 = {0x11, 0x03, 0};
  w.obj_mut(cop).data.get<Class::Policeman>()->bits_90 = 0x11;
  auto& r = *w.obj_mut(fbi).data.get<Class::FbiHead>();
  // Gang 0 has counts 2 and 3 and ends with an alert of 5. Gang 1 has only a 1, so its alert of 4
  // falls to 3. In both, f_162 moves down into f_15e, giving 3 and 1.
  r.f_15e[0] = 2;
  r.f_162[0] = 3;
  r.gang_alert[1] = 4;
  r.f_162[1] = 1;
  EXPECT_TRUE(pw::fbi_week_processing(w));
  for (const ObjId id : {leader, member, agent})
    EXPECT_EQ(w.obj(id).data.part<formats::save::objects::person::Type13>()->bits_90,
              (std::array<std::uint8_t, 3>{0x10, 0x0A, 0}))
        << id;
  EXPECT_EQ(w.obj(cop).data.get<Class::Policeman>()->bits_90, 0x10);  // its counters are not kept
  const auto& after = *w.obj(fbi).data.get<Class::FbiHead>();
  EXPECT_EQ(after.gang_alert[0], 5);
  EXPECT_EQ(after.gang_alert[1], 3);
  EXPECT_EQ(after.f_15e[0], 3);
  EXPECT_EQ(after.f_15e[1], 1);
  EXPECT_EQ(after.f_162[0], 0);
  EXPECT_TRUE(pw::clear_leader_orders(w));
}

namespace walk {

// Three leaders; the one at `leaves` (if any) moves to the pool during his week.
std::vector<int> weeks(bool qz10, int leaves) {
  Builder b;
  const ObjId fbi = b.add(Class::FbiHead);
  std::vector<ObjId> ls;
  for (int i = 0; i < 3; ++i) {
    ls.push_back(b.add(Class::FbiLeader));
    b.own(fbi, "type14", ls.back());
  }
  World w = b.world();
  // The switch changes how the walk goes on after the current leader has left the list, so the
  // table runs it both ways.
  w.faults.set("QZ10", qz10);
  std::vector<int> seen;
  pw::walk_leaders(w, fbi, [&](ObjId l) {
    const int i = static_cast<int>(std::find(ls.begin(), ls.end(), l) - ls.begin());
    seen.push_back(i);
    // He is moved from inside the callback, so the list loses an entry while the walk is still on
    // it. A leaves of -1 matches no leader.
    if (i == leaves) sim::combat::gangster_die::move_child(w, l, fbi, "type13");
  });
  return seen;
}

TEST(FbiLeaders, WalkWhenALeaderLeaves) {
  struct Case {
    bool qz10;
    int leaves;
    std::vector<int> seen;
  };
  // With QZ10 off, the walk ends when the middle leader goes, and leader 2 gets no week. If the
  // first goes, the walk still reaches the other two. With QZ10 on, all three are seen in either
  // case.
  for (const Case& c : {Case{false, -1, {0, 1, 2}}, Case{true, -1, {0, 1, 2}}, Case{false, 1, {0, 1}},
                        Case{true, 1, {0, 1, 2}}, Case{false, 0, {0, 1, 2}}, Case{true, 0, {0, 1, 2}},
                        Case{false, 2, {0, 1, 2}}})
    EXPECT_EQ(weeks(c.qz10, c.leaves), c.seen) << c.qz10 << " " << c.leaves;
}

TEST(FbiLeaders, OrdersQueueOnlyForLeaders) {
  Builder b;
  const ObjId leader = b.add(Class::FbiLeader), agent = b.add(Class::FbiAgent);
  World w = b.world();
  formats::save::objects::person::RouteHead h;
  h.order_type = 33;
  for (const ObjId id : {leader, agent}) pw::leader_give_order(w, id, h);
  // An empty head is queued like any other, behind the first, so the queue can hold an order of
  // type 0.
  pw::leader_give_order(w, leader, {});
  const auto& lr = w.obj(leader).data.part<formats::save::objects::person::Type13>()->routes;
  ASSERT_EQ(lr.size(), 2u);
  EXPECT_EQ(lr[0].head.order_type, 33);
  EXPECT_TRUE(lr[0].steps.empty());
  EXPECT_EQ(lr[1].head.order_type, 0);
  EXPECT_TRUE(w.obj(agent).data.part<formats::save::objects::person::Type13>()->routes.empty());
}

using formats::save::objects::person::Type13;

// Leaders and agents share this part, so it serves for both. The pointer is not checked, so the id
// must be of a class that has the part.
Type13& agent_of(World& w, ObjId id) { return *w.obj_mut(id).data.part<Type13>(); }

TEST(FbiLeaders, BackToThePool) {
  for (const bool keep : {true, false}) {
    Builder b;
    const ObjId fbi = b.add(Class::FbiHead), leader = b.add(Class::FbiLeader), other = b.add(Class::FbiLeader),
                car = b.add(Class::FbiLeader);
    b.own(fbi, "type14", leader);
    b.own(leader, "members", other);
    b.link(leader, "+0xBC", To{other});
    b.link(leader, "+0xB8", To{other});
    b.link(leader, "+0x40", To{other});
    World w = b.world();
    if (keep) {
      // Ownership is recorded on both sides, the car's owner and the leader's child list, and the
      // two must agree.
      w.obj_mut(car).owner = sim::world::object::Owner{leader, "vehicle"};
      w.obj_mut(leader).children.push_back({"vehicle", {car}});
    }
    auto& a = agent_of(w, leader);
    a.grade = 7;
    a.aim = 8;
    a.weapon = 9;
    a.bits_90 = {1, 2, 3};
    a.routes.resize(2);
    a.base.base.route.emplace();
    // Starting just below the 16-bit limit shows the wrap: the serial ends at 1, not at 0.
    w.order_serial = 0xFFFE;
    pw::leader_to_pool(w, fbi, leader, keep);
    ASSERT_EQ(w.obj(fbi).child_list("type13").size(), 1u);
    const ObjId id = w.obj(fbi).child_list("type13")[0];
    EXPECT_NE(id, leader);
    EXPECT_EQ(w.obj(id).cls, Class::FbiAgent);
    EXPECT_TRUE(w.obj(fbi).child_list("type14").empty());
    const auto& n = agent_of(w, id);
    EXPECT_EQ(n.base.base.base.base.kind, 19);
    // Grade and weapon survive the rebuild, while aim is reset from 8 to 0.
    EXPECT_EQ(std::tuple(n.grade, n.aim, n.dodge, n.weapon), std::tuple(7, 0, 0, 9));
    EXPECT_EQ(n.bits_90, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(n.routes.size(), 2u);
    EXPECT_EQ(w.order_serial, 1);
    // The links to the case and to the held person, +0xBC and +0xB8, are dropped with the leader's
    // role; +0x40 goes along to the new object.
    ASSERT_EQ(w.obj(id).links.size(), 1u);
    EXPECT_EQ(w.obj(id).links[0].field, "+0x40");
    // The car loses its owner here even though keep was asked for; it does not follow the man to
    // the pool.
    EXPECT_FALSE(w.obj(car).owner);
    EXPECT_EQ(w.obj(leader).child_list("members").size(), 0u);
  }
}

TEST(FbiLeaders, NewLeader) {
  struct Case {
    Class pooled;
    bool made;
    std::uint64_t draws;
  };
  // The draw is taken before the class of the picked man is looked at, so a pool holding only an
  // FbiLeader costs one draw and makes nobody.
  for (const Case& c : {Case{Class::FbiAgent, true, 1}, Case{Class::FbiLeader, false, 1}}) {
    for (const bool idle : {true, false}) {
      Builder b;
      const ObjId fbi = b.add(Class::FbiHead), agent = b.add(c.pooled), boss = b.add(Class::FbiLeader);
      b.own(fbi, "type13", agent);
      b.link(agent, "+0x88", To{boss});
      b.link(agent, "route.1", To{boss});
      b.link(agent, "+0x40", To{boss});
      World w = b.world();
      auto& r = agent_of(w, agent).base.base.route.emplace();
      r.head.pos_14.x = -1;
      // An order of type 0 without a target tile counts as idle. The new leader then has no route,
      // and the route's own link goes with it; an order of type 5 keeps both.
      r.head.order_type = idle ? 0 : 5;
      const auto made = pw::fbi_new_leader(w, fbi);
      EXPECT_EQ(w.rng.drawn, c.draws);
      ASSERT_EQ(made.has_value(), c.made);
      if (!made) continue;
      EXPECT_EQ(w.order_serial, 1);
      EXPECT_EQ(w.obj(*made).cls, Class::FbiLeader);
      EXPECT_TRUE(w.obj(fbi).child_list("type13").empty());
      // The new leader is in neither list yet. Putting him into type14 is left to the caller.
      EXPECT_TRUE(w.obj(fbi).child_list("type14").empty());
      const auto& n = agent_of(w, *made);
      EXPECT_EQ(n.base.base.base.base.kind, 20);
      EXPECT_EQ(n.base.base.route.has_value(), !idle);
      std::vector<std::string_view> fields;
      for (const auto& l : w.obj(*made).links) fields.push_back(l.field);
      // +0x88, the tie to his former leader, is gone in both cases.
      const std::vector<std::string_view> want =
          idle ? std::vector<std::string_view>{"+0x40"} : std::vector<std::string_view>{"route.1", "+0x40"};
      EXPECT_EQ(fields, want);
    }
  }
  Builder b;
  const ObjId fbi = b.add(Class::FbiHead);
  World w = b.world();
  // With an empty pool there is nothing to choose from, so no draw is taken.
  EXPECT_FALSE(pw::fbi_new_leader(w, fbi));
  EXPECT_EQ(w.rng.drawn, 0u);
}

}  // namespace walk

namespace week {

namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// An FBI office at (7, 8) on a 4 x 3 city of building tiles, one leader
// with one agent under him, and an agent in the pool.
struct Fbi {
  Builder b;
  ObjId fbi = b.add(Class::FbiHead, 1);
  ObjId leader = b.add(Class::FbiLeader, 2);
  ObjId member = b.add(Class::FbiAgent, 3);
  ObjId pooled = b.add(Class::FbiAgent, 4);
  Fbi() {
    b[fbi].data.get<Class::FbiHead>()->pos = {7, 8, 48, 48};
    b.own(fbi, "type14", leader);
    b.own(leader, "members", member);
    // The member is tied to his leader twice, by the members list and by this link, and the week
    // must undo both.
    b.link(member, "+0x88", To{leader});
    b.own(fbi, "type13", pooled);
  }
  // A case of the crime type the leader holds, its lead the given object.
  ObjId case_of(std::uint8_t crime_type, std::optional<ObjId> lead, std::uint32_t evidence, std::uint8_t weeks) {
    b[leader].data.part<p::Person>()->route.emplace().head.order_type = 33;
    const ObjId e = b.add(Class::CrimeEvent, 90);
    auto& r = *b[e].data.get<Class::CrimeEvent>();
    r.crime_type = crime_type;
    r.evidence = evidence;
    r.weeks_left = weeks;
    r.bits_14a = 2;
    r.pos = {3, 3, 48, 48};
    b.own(fbi, "events", e);
    // Leader and case point at each other through separate links. The lead may be someone else or
    // nobody, which is how a test sets up a case the leader holds but does not lead.
    b.link(leader, "+0xBC", To{e});
    if (lead) b.link(e, "+0x2C", To{*lead});
    return e;
  }
  World world() {
    World w = b.world();
    w.game.city = city_fx::city_of(4, 3, 2).game.city;
    w.assets = kit_fx::assets(4);
    w.tables.crime_types.resize(61);
    // A solved case of type 26 gets its weeks_left from this 5.
    w.tables.crime_types[26].byte6 = 5;
    w.lists.fbi = fbi;
    w.rng.state = 4242;
    return w;
  }
};

bool in(const World& w, ObjId owner, std::string_view list, ObjId id) {
  const auto l = w.obj(owner).child_list(list);
  return std::find(l.begin(), l.end(), id) != l.end();
}

struct Outcome {
  pw::LeadersWeekCounts n;
  World w;
};

// Works on its own copy of the world, so the result has to be read from the returned Outcome and
// not from the argument.
Outcome leader_week(World w, ObjId fbi, ObjId leader) {
  pw::LeadersWeekCounts n;
  const auto map = w.place_map_shared();
  pw::leader_week(w, *map, fbi, leader, n);
  return {n, std::move(w)};
}

TEST(FbiLeadersWeek, NothingWithoutStreetDataOrFbi) {
  for (int k = 0; k < 2; ++k) {
    Fbi f;
    World w = f.world();
    if (k == 0) w.assets.reset();
    else w.lists.fbi.reset();
    // The copy is taken after the assets or the FBI have been removed, so the comparison shows
    // only what the call itself did.
    const World before = w;
    EXPECT_FALSE(pw::fbi_leaders_week(w));
    EXPECT_EQ(w.rng, before.rng);
    EXPECT_EQ(w.objects, before.objects);
  }
}

TEST(FbiLeadersWeek, LeaderWithoutOrderKeepsHisCarsAndFreesHisAgents) {
  Fbi f;
  const ObjId car = f.b.add(Class::FbiLeader);
  f.b.own(f.leader, "vehicle", car);
  World w = f.world();
  const auto n = pw::fbi_leaders_week(w);
  ASSERT_TRUE(n);
  // The leader twice and his agent twice in his week, then the pool of three.
  EXPECT_EQ(*n, (pw::LeadersWeekCounts{1, 0, 1, 0, 0, 0, 7}));
  EXPECT_TRUE(w.obj(f.fbi).child_list("type14").empty());
  const auto pool = w.obj(f.fbi).child_list("type13");
  // The pool's order shows the order of the work: the agent already there, then the rebuilt
  // leader, then his freed member.
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[0], f.pooled);
  EXPECT_EQ(w.obj(pool[1]).cls, Class::FbiAgent);  // the leader rebuilt
  EXPECT_EQ(pool[2], f.member);
  EXPECT_TRUE(named(w, f.member, "+0x88").empty());
  EXPECT_FALSE(w.obj(car).owner);
  EXPECT_FALSE(w.is_dead(car));
}

// A case is closed, state 3 with one week, when another leads it or no weeks are left. It stays
// with its leader in state 2 while weeks remain. Solving gives state 4 and the weeks of its crime
// type, even if none were left.
TEST(FbiLeadersWeek, CasesKeptSolvedOrClosed) {
  struct Case {
    const char* what;
    std::uint8_t crime_type;
    bool own_lead;
    std::uint32_t evidence;
    std::uint8_t weeks;
    pw::LeadersWeekCounts n;  // leaders, unsolved, pooled, solved, closed, handed over
    std::uint8_t state, weeks_after;
    bool keeps;
  };
  const std::vector<Case> cases = {
      {"another leader leads", 10, false, 0, 3, {1, 0, 1, 0, 1, 0, 0}, 3, 1, false},
      {"unsolved, weeks left", 10, true, 0, 3, {1, 1, 0, 0, 0, 0, 0}, 2, 3, true},
      {"unsolved, no weeks left", 10, true, 0, 0, {1, 0, 1, 0, 1, 0, 0}, 3, 1, false},
      {"racket without figures", 50, true, 5000, 3, {1, 1, 0, 0, 0, 0, 0}, 2, 3, true},
      {"solved", 26, true, 256, 0, {1, 0, 1, 1, 0, 0, 0}, 4, 5, false},
  };
  std::vector<std::uint64_t> draws;
  for (const Case& c : cases) {
    Fbi f;
    const ObjId killer = f.b.add(Class::Gangster, 40), cop = f.b.add(Class::Policeman, 41);
    f.b[killer].data.part<p::HoodBase>()->bits_a0 = 0xE0 | 30;
    const ObjId e = f.case_of(c.crime_type, c.own_lead ? f.leader : f.member, c.evidence, c.weeks);
    f.b.link(e, "+0x10", To{killer});
    f.b.link(e, "+0x44", To{cop});
    auto out = leader_week(f.world(), f.fbi, f.leader);
    const World& w = out.w;
    // The table leaves the step count at 0, so it is taken out of the comparison.
    out.n.stepped = 0;
    EXPECT_EQ(out.n, c.n) << c.what;
    const auto& r = *w.obj(e).data.get<Class::CrimeEvent>();
    EXPECT_EQ(r.bits_14a, c.state) << c.what;
    EXPECT_EQ(r.weeks_left, c.weeks_after) << c.what;
    EXPECT_EQ(in(w, f.fbi, "type14", f.leader), c.keeps) << c.what;
    EXPECT_EQ(named(w, f.leader, "+0xBC").size(), c.keeps ? 1u : 0u) << c.what;
    EXPECT_TRUE(in(w, f.fbi, "type13", f.member)) << c.what;  // his agents go back to the pool either way
    // The value starts as 0xE0 | 30 = 0xFE. Solving the type 26 case turns the low five bits from
    // 30 to 2 and leaves the upper three; the other rows do not touch it.
    EXPECT_EQ(w.obj(killer).data.part<p::HoodBase>()->bits_a0, c.crime_type == 26 ? 0xE2 : 0xE0 | 30) << c.what;
    // Two of these are compared by index after the loop, so the rows at places 1 and 3 must keep
    // their places in the table.
    draws.push_back(w.rng.drawn);
  }
  // The same weeks but for the solve test's one draw below crime type 44.
  EXPECT_EQ(draws[1], draws[3] + 1);
}

// Figures exist from crime type 44 on, for an illegal business (tile kind 2) held by a gangster. A
// slot past 7 still yields figures, but with a suspicion of 0.
TEST(FbiLeadersWeek, RacketFigures) {
  struct Case {
    const char* what;
    std::uint8_t crime_type, tile_kind;
    Class holder;
    std::uint32_t slot;
    std::optional<std::int32_t> suspicion;
  };
  const std::vector<Case> cases = {
      {"a gangster's illegal business", 50, 2, Class::Gangster, 1, 77},
      {"his slot past 7", 44, 2, Class::Gangster, 9, 0},
      {"below the rackets", 43, 2, Class::Gangster, 1, std::nullopt},
      {"no illegal business", 50, 3, Class::Gangster, 1, std::nullopt},
      {"held by a lieutenant", 50, 2, Class::Lieutenant, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    Fbi f;
    const ObjId g = f.b.add(c.holder, 50);
    auto* h = f.b[g].data.part<p::Hood>();
    // The guard lets the lieutenant's row share this setup whether or not he has a Hood part.
    if (h) {
      h->base.flags = 0x40 | c.slot;
      h->skills[3] = 11;
      h->skills[9] = 12;
    }
    // Place 4 is what the gangster of slot 1 is expected to read back as his suspicion.
    f.b[f.fbi].data.get<Class::FbiHead>()->gang_suspicion.v[4] = 77;
    World w = f.world();
    city_fx::tile(w, 6, 7).kind = c.tile_kind;
    w.tile_links = sim::world::TileLinks({sim::world::TileLink{5, 11, To{g}, {}}});
    const auto map = w.place_map_shared();
    const auto got = pw::fbi_racket(w, f.fbi, *map, c.crime_type, 6, 7);
    ASSERT_EQ(got.has_value(), c.suspicion.has_value()) << c.what;
    if (got) {
      // The second and third figures are the holder's skills 3 and 9, set to 11 and 12 so that a
      // swap would show.
      EXPECT_EQ(*got, (sim::law::crime_events::RacketFigures{*c.suspicion, 11, 12})) << c.what;
    }
    // A tile off the map gives no figures, whatever the rest of the row says.
    EXPECT_FALSE(pw::fbi_racket(w, f.fbi, *map, c.crime_type, -1, 7)) << c.what;
  }
}

// With a case the held gangster brings his hoods along, so 1 + 2 = 3 are handed over. Without one,
// only a person named by a police event goes, here the hood h1 and not the gangster himself.
TEST(FbiLeadersWeek, HandOver) {
  struct Case {
    const char* what;
    bool with_case, police, named_by_police;
    std::uint32_t handed;
  };
  const std::vector<Case> cases = {
      {"the gangster and his hoods join the case", true, false, false, 3},
      {"no case: only those a police event names", false, true, true, 1},
      {"no case and no police", false, false, true, 0},
  };
  for (const Case& c : cases) {
    Fbi f;
    const ObjId g = f.b.add(Class::Gangster, 30), h1 = f.b.add(Class::Hood, 31), h2 = f.b.add(Class::Hood, 32);
    f.b.own(g, "hoods", h1);
    f.b.own(g, "hoods", h2);
    for (const ObjId id : {g, h1, h2}) f.b[id].data.actor()->base.pos = {1, 1, 48, 48};
    f.b.link(f.leader, "+0xB8", To{g});
    std::optional<ObjId> e;
    if (c.with_case) e = f.case_of(10, f.leader, 0, 3);
    if (c.police) {
      const ObjId police = f.b.add(Class::PoliceHead, 70), pe = f.b.add(Class::CrimeEvent, 71);
      f.b.own(police, "events", pe);
      if (c.named_by_police) f.b.link(pe, "+0x10", To{h1});
    }
    World w = f.world();
    // Object ids are places in the object list, and the police and their event were added last, in
    // that order. Adding anything to the builder after them would make this point at the wrong
    // object.
    if (c.police) w.lists.police = static_cast<ObjId>(w.objects.size() - 2);
    const auto map = w.place_map_shared();
    EXPECT_EQ(pw::leader_hand_over(w, *map, f.fbi, f.leader), c.handed) << c.what;
    const auto held = pw::custody_list(w, f.fbi, true);
    EXPECT_EQ(held.size(), c.handed) << c.what;
    if (e) {
      EXPECT_EQ(named(w, *e, "+0x10").size(), 3u) << c.what;
    }
    if (c.handed) {
      // He started at (1, 1), so this shows that handing over moves a person to the FBI office.
      EXPECT_EQ(w.obj(h1).data.actor()->base.pos, (o::Pos{7, 8, 48, 48})) << c.what;
    }
    // The leader lets go of his man even if only a hood was handed over. With neither case nor
    // police he keeps the link.
    EXPECT_EQ(named(w, f.leader, "+0xB8").size(), c.police || c.with_case ? 0u : 1u) << c.what;
  }
  // A leader who holds nobody hands over nobody.
  Fbi f;
  World w = f.world();
  const auto map = w.place_map_shared();
  EXPECT_EQ(pw::leader_hand_over(w, *map, f.fbi, f.leader), 0u);
}

}  // namespace week

}  // namespace
