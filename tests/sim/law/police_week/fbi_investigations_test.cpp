/*
 * Checks the FBI's weekly sweep over gangs and cases, and its audits of legal businesses. The
 * sweep turns stored gang evidence into raid cases, charges accountants, gives leaders to cases
 * without one and opens new cases when an agent can be made leader. The audit compares a holder's
 * cover with a skill and records a crime event for skimming or laundering. Tables hold one row per
 * situation, and the rows differ in few values so that a changed result points to one rule. Gangs,
 * cases and people go into the builder before world() is called.
 */
#include "sim/law/police_week/fbi_investigations.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// A single link at place (0, 0, 0), as `named` lists it.
std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>> one(ObjId to) { return {{{0, 0, 0}, To{to}}}; }
namespace city = formats::save::city;

// This is the 30 in the accountant sum 2 x 90 + 30 used by the raid cases.
constexpr std::uint8_t SKILL = 30;

// An FBI object of skill 30 on a 4 x 3 city; gangs are added by the tests.
struct Fbi {
  Builder b;
  ObjId fbi = b.add(Class::FbiHead, 1);
  std::vector<ObjId> gangs;
  Fbi() { b[fbi].data.get<Class::FbiHead>()->garage.f_4 = SKILL; }
  // Call it before world(), which gives the gangs their slots in the order they were added; the
  // first gang gets slot 0.
  ObjId gang() {
    gangs.push_back(b.add(Class::Gang, 100 + static_cast<std::uint32_t>(gangs.size())));
    return gangs.back();
  }
  ObjId event(std::uint8_t state, std::uint8_t crime_type, std::uint32_t evidence) {
    // The number grows with the builder's object count, so two events added in turn differ.
    const ObjId e = b.add(Class::CrimeEvent, 200 + static_cast<std::uint32_t>(b.objects.size()));
    auto& r = *b[e].data.get<Class::CrimeEvent>();
    r.bits_14a = state;
    r.crime_type = crime_type;
    r.evidence = evidence;
    r.pos = {3, 3, 48, 48};
    b.own(fbi, "events", e);
    return e;
  }
  World world() {
    World w = b.world();
    w.game.city = city_fx::city_of(4, 3, 2).game.city;
    w.assets = kit_fx::assets(4);
    w.tables.crime_types.resize(61);
    // Only type 5 gets a bribe_factor, which is why evidence of type 5 leads to a raid and the
    // same evidence of type 6 does not.
    w.tables.crime_types[5].bribe_factor = 1;
    // The 90 that is doubled in the accountant test.
    w.tables.crime_types[37].suspicion = 90;
    w.lists.fbi = fbi;
    for (const ObjId g : gangs) {
      w.gang_slots.emplace_back();
      w.gang_slots.back().gang = g;
    }
    w.rng.state = 7;
    return w;
  }
};

TEST(FbiInvestigations, NothingWithoutAnFbiObject) {
  Fbi f;
  f.gang();
  World w = f.world();
  w.lists.fbi.reset();
  EXPECT_FALSE(pw::fbi_investigations(w));
  EXPECT_EQ(w.rng.drawn, 0u);
}

// The accountant is charged when half his intelligence plus 150 is below 2 x 90 + 30 = 210. At 100
// the sum is 200, so he is charged; at 120 it is 210, and an equal sum clears him. With the gang
// in custody neither raid nor charge follows, although the evidence is of type 5 and his
// intelligence is 0.
TEST(FbiInvestigations, RaidsAndAccountants) {
  struct Case {
    const char* what;
    std::uint8_t raid_type;
    std::uint32_t gang_flags;
    std::uint8_t intelligence;
    std::uint32_t raids, charged;
  };
  const std::vector<Case> cases = {
      {"raid and accountant", 5, 0, 100, 1, 1},  // 100 / 2 + 150 < 2 x 90 + 30
      {"no raid flag; the accountant just clear", 6, 0, 120, 0, 0},
      {"the gang in custody", 5, 0x80, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Fbi f;
    const ObjId g = f.gang(), books = f.b.add(Class::Accountant, 50);
    f.b.own(g, "t1a", books);
    f.b[g].data.part<p::HoodBase>()->flags = c.gang_flags | 15;
    auto& a = *f.b[books].data.get<Class::Accountant>();
    a.base.intelligence = c.intelligence;
    // The history is the same in all rows, so the outcome turns on intelligence and custody alone.
    a.tax_cut_history[0] = 1;
    a.tax_cut_history[4 * 3] = 9;
    a.tax_cut_history[4 * 5 + 3] = 0x80;  // negative
    auto raid = f.b[f.fbi].data.get<Class::FbiHead>()->gang_evidence.gang(0);
    // Place 0 holds the crime type and place 4 the evidence; a raid moves both into a new crime
    // event.
    raid[0] = c.raid_type;
    raid[4] = 77;
    World w = f.world();
    const auto r = pw::fbi_investigations(w);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->raids, c.raids) << c.what;
    EXPECT_EQ(r->accountants, c.charged) << c.what;
    const auto left = w.obj(f.fbi).data.get<Class::FbiHead>()->gang_evidence.v;
    // A raid uses up the stored type. Without one it stays for a later week.
    EXPECT_EQ(left[0], c.raids ? 0 : c.raid_type) << c.what;
    EXPECT_EQ(w.obj(g).data.part<p::HoodBase>()->flags & 0x40, c.raids ? 0x40u : 0u) << c.what;
    EXPECT_EQ(w.obj(books).data.part<p::HoodBase>()->flags & 0x40, c.charged ? 0x40u : 0u) << c.what;
    const auto events = w.obj(f.fbi).child_list("events");
    ASSERT_EQ(events.size(), c.raids) << c.what;
    if (c.raids) {
      const auto& e = *w.obj(events[0]).data.get<Class::CrimeEvent>();
      // The raid's case starts in state 4, already solved, with the stored evidence of 77.
      EXPECT_EQ(std::tuple(e.crime_type, e.evidence, e.bits_14a), std::tuple(5, 77, 4)) << c.what;
    }
  }
}

// A case in state 5 needs a leader from type14, whereas a new case in state 1 needs an agent from
// the pool to make one: the last row has a leader but no agent and opens nothing. Opening costs
// two draws, one for the solve test and one for picking the agent. An empty pool costs only the
// first.
TEST(FbiInvestigations, LeadersAndInvestigationsAndTheirDraws) {
  struct Case {
    const char* what;
    std::uint8_t state, crime_type;
    std::uint32_t evidence;
    bool has_lead, leaders, pooled;
    std::uint32_t assigned, opened;
    std::uint64_t draws;  // besides the sweep's one
  };
  const std::vector<Case> cases = {
      {"solved, led already", 4, 10, 0, true, true, false, 0, 0, 0},
      {"solved, no leaders", 4, 10, 0, false, false, false, 0, 0, 0},
      {"tried, without lead: a leader in both passes", 5, 10, 0, false, true, false, 1, 0, 1},
      {"racket case: no draw", 1, 50, 5000, false, true, true, 0, 0, 0},
      {"new case, too little evidence", 1, 10, 0, false, true, true, 0, 0, 1},
      {"new case opened", 1, 10, 300, false, true, true, 0, 1, 2},
      {"new case, nobody to lead it", 1, 10, 300, false, true, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Fbi f;
    const ObjId e = f.event(c.state, c.crime_type, c.evidence);
    const ObjId leader = f.b.add(Class::FbiLeader, 60);
    // The leader object exists in all rows; being in type14 is what makes him available.
    if (c.leaders) f.b.own(f.fbi, "type14", leader);
    if (c.has_lead) f.b.link(e, "+0x2C", To{leader});
    if (c.pooled) f.b.own(f.fbi, "type13", f.b.add(Class::FbiAgent, 61));
    World w = f.world();
    const auto r = pw::fbi_investigations(w);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->assignments, c.assigned) << c.what;
    EXPECT_EQ(r->investigations, c.opened) << c.what;
    EXPECT_EQ(w.rng.drawn, c.draws + 1) << c.what;
    if (c.assigned) {
      EXPECT_EQ(named(w, e, "+0x2C"), one(leader)) << c.what;
    }
  }
}

// A legal business at (6, 7) held by a gangster of gang slot 0.
struct Audit {
  Fbi f;
  ObjId holder = 0;
  // Call it once per Audit, since it adds a gang and a holder to the builder. The gang must come
  // before f.world(), or slot 0 used below would not exist.
  World world(std::uint8_t cover_skill, bool a, bool b, bool c, std::uint8_t v, std::array<std::uint16_t, 3> xyz) {
    f.gang();
    holder = f.b.add(Class::Gangster, 70);
    f.b[holder].data.part<p::Hood>()->skills[9] = cover_skill;
    World w = f.world();
    city::body::Kind3 body;
    for (std::size_t i = 0; i < 3; ++i) body.k3.stocks[i] = xyz[i];
    auto& t = city_fx::tile(w, 6, 7);
    t.kind = 3;
    t.a = -1;  // no anchor elsewhere: its own link holds it
    t.b = -1;
    t.body = body;
    w.game.economy.businesses.resize(1);
    auto& rec = w.game.economy.businesses[0];
    rec.raw_41[0] = a;
    rec.raw_41[1] = b;
    rec.raw_41[2] = c;
    rec.raw_07[16] = v;
    // The holder is found through the tile's link, while the slot's tile list below ties the
    // business to the gang. Both have to name the same tile.
    w.tile_links = sim::world::TileLinks({sim::world::TileLink{5, 11, To{holder}, {}}});
    w.gang_slots[0].tiles.tiles_1dc = {{6, 7}};
    return w;
  }
};

// A holder is examined only when his cover is below the skill: 37 + 63 = 100 is not, 36 + 63 = 99
// is. Flag c with the third stock brings skimming, flag b with the second brings laundering. A
// business with both counts once as suspicious but gives two events.
TEST(FbiInvestigations, AccountantChecks) {
  struct Case {
    const char* what;
    std::uint8_t cover_skill;  // cover = this + 63 against the skill 100
    bool a, b, c;
    std::uint8_t v;
    std::array<std::uint16_t, 3> xyz;
    std::uint32_t examined, suspicious;
    std::size_t skimming, laundering;
  };
  const std::vector<Case> cases = {
      {"cover of the skill: not examined", 37, false, false, true, 0, {0, 0, 1000}, 0, 0, 0, 0},
      {"no income flags: Q = 0 counts as 1", 36, false, false, false, 0, {0, 0, 0}, 1, 0, 0, 0},
      {"skimming: Q = 0 counts as 1", 0, false, false, true, 0, {0, 0, 1000}, 1, 1, 1, 0},
      {"laundering", 0, false, true, false, 0, {0, 500, 0}, 1, 1, 0, 1},
      {"both", 0, false, true, true, 0, {0, 500, 1000}, 1, 1, 1, 1},
      {"an honest size", 0, true, false, false, 200, {100, 0, 0}, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Audit t;
    World w = t.world(c.cover_skill, c.a, c.b, c.c, c.v, c.xyz);
    const auto map = w.place_map_shared();
    const auto r = pw::accountant_checks(w, t.f.fbi, 100, *map);
    EXPECT_EQ(r.examined, c.examined) << c.what;
    EXPECT_EQ(r.suspicious, c.suspicious) << c.what;
    // Each examined business costs one draw. A found case would cost more if an agent could be
    // picked to lead it.
    EXPECT_EQ(w.rng.drawn, c.examined) << c.what;  // no pool: no team draws
    ASSERT_EQ(r.skimming.size(), c.skimming) << c.what;
    ASSERT_EQ(r.laundering.size(), c.laundering) << c.what;
    // When both lists are filled the skimming entry is the one looked at; the laundering list is
    // read when skimming is empty.
    for (const auto& [e, at] : r.skimming.size() ? r.skimming : r.laundering) {
      EXPECT_EQ(at, (pw::TileXY{6, 7})) << c.what;
      const auto& rec = *w.obj(e).data.get<Class::CrimeEvent>();
      // With nobody to lead it the new case stays in state 1; a started investigation would have
      // set it to 2.
      EXPECT_EQ(rec.bits_14a, 1) << c.what;
      EXPECT_EQ(rec.pos, (o::Pos{6, 7, 48, 48})) << c.what;
      EXPECT_EQ(named(w, e, "+0x10"), one(t.holder)) << c.what;
    }
  }
}

}  // namespace
