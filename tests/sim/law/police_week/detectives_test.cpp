/*
 * Checks a week of police squads and pool policemen, and the single investigation step underneath
 * it. The weekly pass walks the squad lists, makes the last queued order current, keeps or
 * dissolves each squad and then goes through the pool, so members freed by a dissolved squad are
 * already there when cases are looked at. Later tests leave the world out and drive the
 * investigation on plain people and events with a seeded generator, where a roll shows as a change
 * of its state. Handing perpetrators over to custody is tested on its own.
 */
#include "sim/law/police_week/detectives.hpp"

#include <gtest/gtest.h>

#include "sim/law/crime_events.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace ce = sim::law::crime_events;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using sim::core::rng::GameRng;

// The default flags, 0x7C40, are exactly the bits the weekly pass clears, so a kept order ends at
// zero. The order's place equals the station's, which is where a guard is expected to stand
// afterwards.
p::Route order(std::uint8_t kind, std::uint16_t flags = 0x7C40) {
  p::Route r;
  r.head.order_type = kind;
  r.head.bits_0c = {static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8)};
  r.head.pos_14 = {7, 8, 48, 48};
  return r;
}

// A police object at its station on a city of building tiles (guard posts
// draw nothing there).
struct Police {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  Police() { b[police].data.get<Class::PoliceHead>()->pos = {7, 8, 48, 48}; }
  // Squads start at (2, 2), away from their post, so a move shows. Without a kind the squad has no
  // current order, which is what gets it dissolved.
  ObjId squad(std::string_view list, std::optional<std::uint8_t> kind, std::uint32_t gid) {
    const ObjId s = b.add(Class::PoliceSquad, gid);
    if (kind) b[s].data.part<p::Person>()->route = order(*kind);
    b[s].data.actor()->base.pos = {2, 2, 48, 48};
    b.own(police, list, s);
    return s;
  }
  World world() {
    World w = b.world();
    const World city = city_fx::city_of(4, 3, 2);
    w.game.city = city.game.city;
    w.assets = kit_fx::assets(4);
    w.tables.constants.items[71] = 30;
    w.lists.police = police;
    // A fixed state keeps the draws repeatable from run to run.
    w.rng.state = 4242;
    return w;
  }
};

TEST(DetectivesWeek, NothingWithoutAssetsOrPolice) {
  Police f;
  // This squad would be dissolved in a normal week, so an unchanged world shows that the pass
  // stopped before doing anything.
  f.squad("type12.0", std::nullopt, 5);
  for (int k = 0; k < 2; ++k) {
    World w = f.world();
    if (k == 0) w.assets.reset();
    else w.lists.police.reset();
    const World before = w;
    EXPECT_FALSE(pw::detectives_week(w));
    EXPECT_EQ(w.rng, before.rng);
    EXPECT_EQ(w.objects, before.objects);
  }
}

TEST(DetectivesWeek, ASquadLeavingPastTheFirstPlaceCutsTheWalkUnlessGp7) {
  struct Case {
    bool gp7;
    std::uint32_t visited, cut;
  };
  for (const Case c : {Case{false, 3, 1}, Case{true, 4, 0}}) {
    Police f;
    const ObjId idle = f.squad("type12.0", std::nullopt, 5);  // dissolved at place 0: the walk stays there
    const ObjId g1 = f.squad("type12.0", 1, 6);
    const ObjId g2 = f.squad("type12.0", 1, 7);
    const ObjId patrol = f.squad("type12.0", 14, 8);  // kind 14 outside "type12.1": dissolved at place 2
    const ObjId g3 = f.squad("type12.0", 1, 9);
    World w = f.world();
    const auto n = pw::detectives_week_with(w, false, false, c.gp7);
    ASSERT_TRUE(n);
    // Without gp7 the pass sees idle, g1, g2 and patrol, which makes 4; patrol leaves from place
    // 2, the list is cut there and g3 is missed. With gp7 g3 is reached as well, which makes 5. In
    // both runs g3 stays in the list.
    EXPECT_EQ(n->visited, c.visited + 1) << c.gp7;
    EXPECT_EQ(n->lists_cut, c.cut);
    EXPECT_EQ(n->dissolved, 2u);
    EXPECT_EQ(n->kept, c.gp7 ? 3u : 2u);
    const auto left = w.obj(f.police).child_list("type12.0");
    EXPECT_EQ(std::vector<ObjId>(left.begin(), left.end()), (std::vector<ObjId>{g1, g2, g3}));
    // Guards stand at their post with the phase and done bits cleared.
    const auto& r = *w.obj(g1).data.part<p::Person>()->route;
    EXPECT_EQ(r.head.bits_0c, (std::array<std::uint8_t, 2>{0x00, 0x00}));
    EXPECT_EQ(w.obj(g1).data.actor()->base.pos, (o::Pos{7, 8, 48, 48}));
    // A dissolved squad is retired; its boss is a new free policeman.
    for (const ObjId gone : {idle, patrol}) EXPECT_EQ(w.obj(gone).data.actor()->bits_24b & 7, 3);
    const auto pool = w.obj(f.police).child_list("type11");
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(w.obj(pool[0]).cls, Class::Policeman);
    EXPECT_EQ(w.obj(pool[0]).data.actor()->base.kind, 17);
    // The new policeman takes over the game id of his squad: 8 was the patrol's.
    EXPECT_EQ(w.obj(pool[1]).data.actor()->game_id, 8u);
  }
}

TEST(DetectivesWeek, TheLastQueuedOrderBecomesCurrent) {
  Police f;
  const ObjId s = f.squad("type12.0", std::nullopt, 5);
  auto& rec = *f.b[s].data.get<Class::PoliceSquad>();
  // There is no current order, so the squad survives only because the queue is looked at first:
  // kind 1 from its end becomes current, and kinds 14 and 33 are dropped with their links.
  rec.base.routes = {order(14), order(33), order(1, 0xFFFF)};
  for (std::uint32_t q = 0; q < 3; ++q) {
    f.b.link(s, "routes_78.step", To{s}, {q, 0, 0});
    f.b.link(s, "routes_78.+0x1C", To{s}, {q, 1, 0});
  }
  f.b.link(s, "route.step", To{s});
  f.b.link(s, "+0x74", To{s});
  World w = f.world();
  ASSERT_TRUE(pw::detectives_week(w));
  const auto& after = *w.obj(s).data.get<Class::PoliceSquad>();
  EXPECT_TRUE(after.base.routes.empty());
  ASSERT_TRUE(after.base.base.base.route);
  EXPECT_EQ(after.base.base.base.route->head.order_type, 1);
  // 0xFFFF becomes 0x83BF. Bit 6 goes too, which clear_orders alone leaves set.
  EXPECT_EQ(after.base.base.base.route->head.bits_0c, (std::array<std::uint8_t, 2>{0xBF, 0x83}));
  std::vector<std::string> links;
  for (const auto& l : w.obj(s).links) links.push_back(std::string(l.field) + "@" + std::to_string(l.at[0]));
  EXPECT_EQ(links, (std::vector<std::string>{"route.+0x1C@0", "+0x74@0"}));
}

TEST(DetectivesWeek, ASolvedKillingOfAnOfficerMarksTheGangPerpetrators) {
  Police f;
  const ObjId s = f.squad("type12.2", 33, 5);
  const ObjId member = f.b.add(Class::Policeman, 6);
  f.b.own(s, "members", member);
  f.b[s].data.get<Class::PoliceSquad>()->base.grade = 200;
  const ObjId event = f.b.add(Class::CrimeEvent, 50);
  auto& e = *f.b[event].data.get<Class::CrimeEvent>();
  e.crime_type = 26;
  e.evidence = 1000;
  e.bits_14a = 2;
  const ObjId hood = f.b.add(Class::Hood, 20);
  f.b[hood].data.part<p::HoodBase>()->bits_a0 = 0xFF;  // counter 31 becomes 3
  const ObjId civ = f.b.add(Class::Civilian, 21);     // not a gang person
  const ObjId brave = f.b.add(Class::Civilian, 22), shy = f.b.add(Class::Civilian, 23);
  // The brave witness is hostile to gang 0 and is dropped; the shy one fears it and stays, moving
  // up from index 1 to 0.
  f.b[brave].data.actor()->hostility[0] = 200;
  f.b[shy].data.actor()->fear[0] = 200;
  const ObjId victim = f.b.add(Class::Policeman, 24);
  f.b.link(event, "+0x10", To{hood}, {0, 0, 0});
  f.b.link(event, "+0x10", To{civ}, {1, 0, 0});
  f.b.link(event, "+0x1C", To{brave}, {0, 0, 0});
  f.b.link(event, "+0x1C", To{shy}, {1, 0, 0});
  f.b.link(event, "+0x2C", To{s});
  f.b.link(event, "+0x44", To{victim});
  f.b.link(s, "+0xC0", To{event});
  World w = f.world();
  const auto n = pw::detectives_week(w);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->solved, 1u);
  EXPECT_EQ(n->dissolved, 1u);
  const auto& after = *w.obj(event).data.get<Class::CrimeEvent>();
  EXPECT_EQ(after.bits_14a, 4);
  EXPECT_EQ(after.evidence, 160u);  // (1000 - 200) * 20 / 100
  EXPECT_EQ(named(w, event, "+0x1C"),
            (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{{{0, 0, 0}, To{shy}}}));
  EXPECT_TRUE(named(w, event, "+0x2C").empty());  // the dissolved squad leaves the case
  // The counter is the low five bits: 0xFF becomes 0xE3, and the three bits above it keep their
  // value.
  EXPECT_EQ(w.obj(hood).data.part<p::HoodBase>()->bits_a0, 0xE3);
  // The member went to the pool before the case was looked at.
  EXPECT_EQ(w.obj(member).owner, (Owner{f.police, "type11"}));
}

TEST(DetectivesWeek, PoolPolicemenOutOfActionLeaveTheList) {
  Police f;
  const ObjId cop = f.b.add(Class::Policeman, 5);
  // The last argument puts this policeman in state 3, out of action.
  const ObjId gone = f.b.add(Class::Policeman, 6, 3);
  for (const ObjId id : {cop, gone}) {
    f.b.own(f.police, "type11", id);
    f.b.link(id, "+0x88", To{f.police});
  }
  World w = f.world();
  const auto n = pw::detectives_week(w);
  ASSERT_TRUE(n);
  // Both policemen get their weekly run and lose their "+0x88" link, but just the one out of
  // action leaves the list. His object stays in the world, as the unchanged object count shows.
  EXPECT_EQ(n->weekly_runs, 2u);
  EXPECT_EQ(n->pool_removed, 1u);
  const auto pool = w.obj(f.police).child_list("type11");
  EXPECT_EQ(std::vector<ObjId>(pool.begin(), pool.end()), std::vector<ObjId>{cop});
  for (const ObjId id : {cop, gone}) EXPECT_TRUE(named(w, id, "+0x88").empty());
  EXPECT_EQ(w.objects.size(), f.b.objects.size());
}

TEST(DetectiveHandOver, PerpetratorsOfPoliceEventsGoToCustody) {
  Police f;
  const ObjId s = f.squad("type12.2", 33, 5);
  const ObjId gang_squad = f.b.add(Class::Gangster, 30);
  const ObjId h1 = f.b.add(Class::Hood, 31), h2 = f.b.add(Class::Hood, 32);
  f.b.own(gang_squad, "hoods", h1);
  f.b.own(gang_squad, "hoods", h2);
  for (const ObjId id : {gang_squad, h1, h2}) f.b[id].data.actor()->base.pos = {1, 1, 48, 48};
  const ObjId event = f.b.add(Class::CrimeEvent, 60);
  f.b.own(f.police, "events", event);
  // The event names the gang squad and h1 but not h2, so h2 must stay where he is although he
  // belongs to the same squad.
  f.b.link(event, "+0x10", To{gang_squad});
  f.b.link(event, "+0x10", To{h1});
  f.b.link(s, "+0xBC", To{gang_squad});
  World w = f.world();
  EXPECT_EQ(pw::detective_hand_over(w, f.police, s), 2u);
  // The hood comes before the squad he belongs to, although the event names the squad first.
  EXPECT_EQ(pw::custody_list(w, f.police, false), (std::vector<ObjId>{h1, gang_squad}));
  EXPECT_EQ(w.obj(h1).data.actor()->base.pos, (o::Pos{7, 8, 48, 48}));
  EXPECT_EQ(w.obj(h2).data.actor()->base.pos, (o::Pos{1, 1, 48, 48}));
  EXPECT_TRUE(named(w, s, "+0xBC").empty());
  // The first call removed the "+0xBC" link, so a second one finds nobody to hand over.
  EXPECT_EQ(pw::detective_hand_over(w, f.police, s), 0u);
}

// One week of investigation on a bare model: people 0.. are witnesses, the
// detective is the last.
struct Case {
  const char* what;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> witnesses;  // hostility, fear towards gang 0
  std::optional<std::uint32_t> perp_flags;
  std::uint8_t skill;
  std::uint32_t evidence, options, pay;
  std::uint8_t weeks_left;
  ce::Detective outcome;
  std::size_t left;
  bool draws;
};

TEST(DetectiveWeek, WitnessesDroppedThenOneRoll) {
  // The cases follow the order of the step: a bribe ends it before a witness is dropped, then
  // witnesses go, then the case is rolled for if some are left. Five witnesses without a
  // perpetrator leave two. In the bribed case the perpetrator's flags are 1 and pay has bit 1 set.
  // Evidence of 2000000 is large enough for the cases that reach the roll to come out solved.
  const std::vector<Case> cases = {
      {"no perpetrator: every other witness goes", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {}, 8, 2000000, 0, 0, 0,
       ce::Detective::Solved, 2, true},
      {"no perpetrator, GP2: all go", {{0, 0}, {0, 0}, {0, 0}}, {}, 8, 2000000, 0x100, 0, 2, ce::Detective::GoesOn, 0,
       false},
      {"no perpetrator, GP1: none go", {{0, 0}, {0, 0}}, {}, 8, 2000000, 1, 0, 0, ce::Detective::Solved, 2, true},
      {"hostile witnesses go", {{100, 0}, {0, 100}}, 0u, 8, 2000000, 0, 0, 0, ce::Detective::Solved, 1, true},
      {"bribed", {{100, 0}}, 1u, 8, 2000000, 0, 0b10, 0, ce::Detective::Bribed, 1, false},
      {"all dropped, no weeks left", {{100, 0}}, 0u, 8, 2000000, 0, 0, 0, ce::Detective::Ended, 0, false},
  };
  for (const Case& c : cases) {
    // Two extra people follow the witnesses: the perpetrator at index n and the detective at n +
    // 1. The perpetrator's place is filled even when the event names none, so the detective's
    // index does not shift.
    std::vector<ce::Person> people(c.witnesses.size() + 2);
    ce::CrimeEvent e;
    for (std::uint32_t k = 0; k < c.witnesses.size(); ++k) {
      people[k].hostility[0] = c.witnesses[k].first;
      people[k].fear[0] = c.witnesses[k].second;
      people[k].witness = true;
      e.witnesses.push_back(k);
    }
    const auto perp = static_cast<std::uint32_t>(c.witnesses.size());
    const std::uint32_t d = perp + 1;
    if (c.perp_flags) {
      people[perp].flags = *c.perp_flags;
      e.perpetrators = {perp};
    }
    e.lead = d;
    e.state = 2;
    e.evidence = c.evidence;
    e.weeks_left = c.weeks_left;
    GameRng rng{99};
    const GameRng before = rng;
    EXPECT_EQ(ce::detective_week(e, people, d, c.skill, c.pay, 0, 7, rng, c.options), c.outcome) << c.what;
    EXPECT_EQ(e.witnesses.size(), c.left) << c.what;
    // The generator may move only when a roll is made; a draw in a bribed or ended case would
    // shift later random results.
    EXPECT_EQ(rng != before, c.draws) << c.what;
  }
}

TEST(DetectiveWeek, EvidenceAndTheSolvingLine) {
  // One dropped witness: (100 - 20) * 20 / 100.
  std::vector<ce::Person> people(3);
  people[0].hostility[0] = 100;
  ce::CrimeEvent e;
  e.witnesses = {0, 1};
  e.perpetrators = {2};
  people[2].flags = 0;
  e.lead = 1;
  e.evidence = 100;
  e.weeks_left = 3;
  GameRng rng{5};
  (void)ce::detective_week(e, people, 1, 0, 0, 0, 9, rng, 0);
  // 100 less a fifth is 80, and a fifth of that is 16.
  EXPECT_EQ(e.evidence, 16u);
  // Evidence 300 and skill 0 are solved when the roll's remainder is 1 or more.
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    std::vector<ce::Person> q(2);
    ce::CrimeEvent f;
    f.witnesses = {0};
    f.lead = 1;
    f.evidence = 300;
    f.weeks_left = 2;
    // A second generator with the same seed foretells the roll, so the step must use its first
    // draw for it. A remainder of 0 lets the case go on, and 1 to 49 solve it.
    GameRng r{seed}, copy{seed};
    const bool solved = copy.next() % 50 >= 1;
    EXPECT_EQ(ce::detective_week(f, q, 1, 0, 0, 0, 9, r, 0), solved ? ce::Detective::Solved : ce::Detective::GoesOn);
    // A solved case gets the weeks passed in, 9, while one that goes on keeps its 2.
    EXPECT_EQ(f.weeks_left, solved ? 9 : 2);
  }
  // Another detective's event closes.
  ce::CrimeEvent other;
  // The event is led by 7 but detective 1 asks, so he is told it is not his; the event ends in
  // state 3 with one week left.
  other.lead = 7;
  GameRng r{1};
  EXPECT_EQ(ce::detective_week(other, people, 1, 0, 0, 0, 9, r, 0), ce::Detective::NotHis);
  EXPECT_EQ(other.state, 3);
  EXPECT_EQ(other.weeks_left, 1);
}

}  // namespace
