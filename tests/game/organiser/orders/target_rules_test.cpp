#include "game/organiser/orders/target_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/organiser/orders/targets_fx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"

namespace game::organiser::orders {
namespace {

using sim::world::object::Class;
namespace city = formats::save::city;
using Ids = std::vector<Id>;
using Cells = std::vector<Xy>;

// Six blocks: the player's gang (number 0) holds a lot, a still, an export
// depot and a gangster; the rival (number 1) a shop with a part tile, a
// still it has not shown, a depot and a donation office the gang owns.
struct VerbRules : ::testing::Test, targets_fx::City {
  Id mine = 0, theirs = 0, civ = 0, judge = 0, cop = 0, squad = 0;
  VerbRules() {
    mine = member(Class::Gangster, 0, 0, 0, gang, 0b0001);
    theirs = member(Class::Hood, 6, 1, 1, rival, 0b0001);
    build<city::body::Kind3>(1, 1, 3, 0x01).k3.business = 5;  // rival shop, known
    part(3, 1, 3, 1, 1);
    link(1, 1, theirs, rival);
    build<city::body::Kind1>(2, 2, 1, 0x11);  // own lot at a block centre
    link(2, 2, mine, std::nullopt);
    build<city::body::Kind2>(6, 1, 2).k2.business = 3;  // unknown rival still
    link(6, 1, theirs, std::nullopt);
    build<city::body::Kind7>(7, 2, 7, 0x01).v_44[0] = 1;  // donation office
    link(7, 2, theirs, std::nullopt);
    build<city::body::Kind6>(8, 3, 6, 0x01);  // rival depot, plain
    link(8, 3, theirs, std::nullopt);
    build<city::body::Kind10>(12, 2, 10, 0x11);  // rival-run, owned by the gang
    link(12, 2, theirs, gang);
    build<city::body::Kind2>(11, 1, 2, 0x01).k2.business = 10;  // own still of type 10
    link(11, 1, mine, std::nullopt);
    build<city::body::Kind6>(1, 6, 6, 0x11).stocks[0] = 4;  // own export depot
    link(1, 6, mine, std::nullopt);
    civ = person(Class::Civilian, 1, 1);
    witness(civ, 1);
    judge = person(Class::Judge, 12, 2);
    cop = person(Class::Policeman, 8, 3);
    squad = person(Class::PoliceSquad, 5, 5);
    person(Class::Civilian, 2, 2);  // nobody's
  }
  // verb -> (ids, marked cells)
  std::map<std::uint8_t, std::pair<Ids, Cells>> run() {
    const Ctx ctx = Ctx::make(w, 0);
    const Tiles tiles = fill_cache(w, ctx, 1);
    std::map<std::uint8_t, std::pair<Ids, Cells>> out;
    for (std::uint8_t p = 0; p < 4; ++p)
      for (const auto& e : build_part(w, ctx, &tiles, p).entries)
        out[e.verb] = {e.ids, cells(e.grid)};
    return out;
  }
};

// The verbs' ids and cells by the rules (people by name: mine 2, theirs 3,
// civ 4, judge 5, cop 6, squad 7).
TEST_F(VerbRules, EveryVerbOnTheSmallCity) {
  ASSERT_EQ((Ids{mine, theirs, civ, judge, cop, squad}), (Ids{2, 3, 4, 5, 6, 7}));
  const Cells shop = {{1, 1}, {3, 1}};  // the shop with its part tile
  const auto with = [](Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const Xy& l, const Xy& r) { return std::pair(l.second, l.first) < std::pair(r.second, r.first); });
    return a;
  };
  const Cells anchors = with(shop, {{6, 1}, {11, 1}, {2, 2}, {7, 2}, {12, 2}, {8, 3}, {1, 6}});
  const Cells own = {{11, 1}, {2, 2}, {1, 6}};
  const std::map<std::uint8_t, std::pair<Ids, Cells>> want = {
      {0, {{}, {{6, 1}}}},                   // the unknown still: marked, its controller not listed
      {1, {{3}, {{12, 2}}}},                 // owned by the gang, run by the rival
      {2, {{3}, shop}},                      // extort takes no kind 6 ...
      {18, {{3}, with(shop, {{8, 3}})}},     // ... raid does
      {3, {{3, 5}, with(shop, {{12, 2}, {8, 3}})}},
      {4, {{}, {}}},                         // no block of the gang nearby
      {5, {{2, 3}, anchors}},
      {6, {{2, 3}, with(shop, {{11, 1}, {2, 2}, {12, 2}, {1, 6}})}},  // not block 1: nothing held there
      {7, {{}, {}}},
      {8, {{2}, {{1, 6}}}},                  // no lot, no still of type 10
      {9, {{2}, own}},
      {10, {{3, 4, 5, 6}, with(shop, {{12, 2}, {8, 3}})}},
      {11, {{3, 4}, with(shop, {{7, 2}})}},  // the shop's controller is not held; its witness is taken
      {12, {{3}, {{7, 2}}}},
      {13, {{}, {}}},
      {14, {{}, {}}},
      {15, {{2}, {}}},                       // a gangster standing at the rival's place
      {16, {{}, {}}},
      {17, {{}, {}}},
      {19, {{3}, {}}},                       // on a tile the gang does not know: not marked
      {20, {{3, 4, 5, 6}, with(shop, {{12, 2}, {8, 3}})}},
      {21, {{6, 7}, anchors}},
      {22, {{3}, {{12, 2}}}},
      {23, {{2}, own}},
      {24, {{2}, {{1, 6}}}},
  };
  EXPECT_EQ(run(), want);
  const Ctx ctx = Ctx::make(w, 0);
  const Tiles tiles = fill_cache(w, ctx, 1);
  const auto lots = build_part(w, ctx, &tiles, 0).lots;
  ASSERT_TRUE(lots);
  EXPECT_EQ(cells(lots->first), (Cells{{2, 2}}));
  EXPECT_EQ(cells(lots->second), (Cells{{1, 6}}));
  for (std::uint8_t p = 1; p < 4; ++p) EXPECT_FALSE(build_part(w, ctx, &tiles, p).lots);
}

TEST_F(VerbRules, BuyPremisesLooksTwoBlocksAway) {
  auto& g = w.obj_mut(gang).data.get<Class::Gang>()->grid_b;
  g = sim::plans::galloc(3, 2);
  EXPECT_EQ(run()[4].second, Cells{});
  sim::world::gset(g, 0, 0);  // the shop's own block; column 0 is no neighbour of the depot's
  EXPECT_EQ(run()[4], (std::pair<Ids, Cells>{{3}, {{1, 1}, {3, 1}}}));
  g = sim::plans::galloc(3, 2);
  sim::world::gset(g, 2, 1);  // next to the depot's block, two across and one down from the shop's
  EXPECT_EQ(run()[4], (std::pair<Ids, Cells>{{3}, {{8, 3}}}));
}

TEST_F(VerbRules, FlagsKnowledgeAndHoldsTurnBuildingsOnAndOff) {
  // Collect protection passes over a protected building with flag bit 3.
  std::get<city::body::Kind10>(tile(12, 2).body).building.bits_38_b = 8;
  // The unknown still, made known, is listed by explore no more and by ambush.
  std::get<city::body::Kind2>(tile(6, 1).body).building.bits_28 = 0x01;
  // A juror controller gives the gang a hold on the shop and the depot: intimidate takes them.
  status(theirs, 6, 1);
  auto r = run();
  EXPECT_EQ(r[1], (std::pair<Ids, Cells>{}));
  EXPECT_EQ(r[22], r[1]);
  EXPECT_EQ(r[0].second, Cells{});
  EXPECT_EQ(r[11].first, (Ids{3, 4}));
  EXPECT_EQ(r[11].second, (Cells{{1, 1}, {3, 1}, {7, 2}, {8, 3}}));
  // Unknown, the shop is still taken by smash-up through the hold (the
  // known still of group 9 is taken now too) ...
  std::get<city::body::Kind3>(tile(1, 1).body).building.bits_28 = 0;
  r = run();
  EXPECT_EQ(r[3].second, (Cells{{1, 1}, {3, 1}, {6, 1}, {12, 2}, {8, 3}}));
  // ... and not without it.
  status(theirs, 6, 0);
  r = run();
  EXPECT_EQ(r[3].second, (Cells{{6, 1}, {12, 2}, {8, 3}}));
  // Kidnap marks the tile once the gang knows it.
  EXPECT_EQ(r[19].second, (Cells{{6, 1}}));
}

TEST_F(VerbRules, RecruitPlacesLawCardsAndTheWorldsLists) {
  build<city::body::Kind8>(13, 3, 8, 0x01).business = 1;  // recruit type 27 place; law card 25 building
  build<city::body::Kind3>(13, 1, 3, 0x01).k3.business = 0;  // recruit type 26 place
  build<city::body::Kind3>(6, 7, 3, 0x01).k3.business = 91;  // recruit place
  const Id judge8 = person(Class::Judge, 13, 3);
  person(Class::Accountant, 13, 3);  // an accountant is no law-card target
  // Bribe: the witness, a civilian of the donation office, a juror actor, a group.
  auto at = [&](Id p, std::uint16_t x, std::uint16_t y) {
    w.obj_mut(p).data.actor()->spot_x = x;
    w.obj_mut(p).data.actor()->spot_y = y;
  };
  at(civ, 1, 1);
  const Id clerk = person(Class::Civilian, 0, 0);
  at(clerk, 7, 2);
  const Id juror = person(Class::Actor, 0, 0);
  status(juror, 6, 1);
  at(juror, 2, 2);
  const Id grp = person(Class::DockGroup, 0, 0);
  at(grp, 13, 1);
  const Id plain = person(Class::Civilian, 0, 0);
  w.lists.rows[0] = {civ, clerk, plain};
  w.lists.rows[8] = {juror};
  w.lists.rows[3] = {grp};
  // For hire: a hood the gang knows and one it does not.
  const Id known = member(Class::Hood, 0, 9, 3, std::nullopt, 0b0001);
  const Id stranger = member(Class::Hood, 0, 9, 3, std::nullopt, 0b0010);
  w.lists.rows[5] = {stranger};
  w.lists.rows[4] = {known};
  auto r = run();
  EXPECT_EQ(r[17], (std::pair<Ids, Cells>{{}, {{13, 3}}}));
  {
    // Every part computes verb 17, the same each time.
    const Ctx ctx = Ctx::make(w, 0);
    const Tiles tiles = fill_cache(w, ctx, 1);
    for (std::uint8_t p = 0; p < 4; ++p) {
      const auto entries = build_part(w, ctx, &tiles, p).entries;
      const auto e = std::find_if(entries.begin(), entries.end(), [](const auto& x) { return x.verb == 17; });
      ASSERT_NE(e, entries.end());
      EXPECT_EQ(cells(e->grid), (Cells{{13, 3}}));
    }
  }
  EXPECT_EQ(r[16], (std::pair<Ids, Cells>{{}, {{13, 1}}}));
  EXPECT_EQ(r[14], (std::pair<Ids, Cells>{{judge8}, {{13, 3}}}));
  EXPECT_EQ(r[15], (std::pair<Ids, Cells>{{mine, known}, {{6, 7}}}));
  EXPECT_EQ(r[13], (std::pair<Ids, Cells>{{civ, clerk, juror, grp}, {{1, 1}, {3, 1}, {13, 1}, {2, 2}, {7, 2}}}));
  // A local number above 3 takes nothing from the actors' row and no witness.
  w.player_gang = 4;
  r = run();
  EXPECT_EQ(r[13].first, (Ids{clerk, grp}));
}

TEST_F(VerbRules, AssaultKillAndSmashUpDifferOnOfficesAndKind8) {
  // A plain kind-7 office whose word is 0 (group 5) and a kind-8 building of byte 1 (group 6).
  std::get<city::body::Kind7>(tile(7, 2).body).v_44[0] = 0;
  std::get<city::body::Kind7>(tile(7, 2).body).building.bits_28 = 0;
  build<city::body::Kind8>(13, 3, 8, 0x01).business = 1;
  link(13, 3, theirs, std::nullopt);
  status(theirs, 8, 1);  // a squealer: the gang holds what he controls
  auto r = run();
  const auto has = [](const Cells& c, Xy at) { return std::find(c.begin(), c.end(), at) != c.end(); };
  EXPECT_TRUE(has(r[20].second, {7, 2}));
  EXPECT_FALSE(has(r[10].second, {7, 2}));
  EXPECT_FALSE(has(r[3].second, {7, 2}));
  EXPECT_TRUE(has(r[20].second, {13, 3}));
  EXPECT_TRUE(has(r[3].second, {13, 3}));
  EXPECT_FALSE(has(r[10].second, {13, 3}));
}

TEST_F(VerbRules, KidnapAndRecruitPassOverWhomTheyMust) {
  const Id boss = member(Class::Gang, 6, 1, 1, std::nullopt, 0b0001);  // a gang object on the tile
  const Id loner = member(Class::Hood, 6, 1, 15, std::nullopt, 0b0001);
  const Id ours = member(Class::Hood, 6, 1, 0, gang, 0b0001);
  std::get<city::body::Kind2>(tile(6, 1).body).building.bits_28 = 0x01;
  auto r = run();
  EXPECT_EQ(r[19].first, (Ids{theirs}));
  (void)boss, (void)loner, (void)ours;
  // Recruit looks at the places of the first four gang slots only.
  for (std::uint8_t n = 2; n < 5; ++n) plan_fx::add_gang(w, n);
  auto& fifth = *w.obj_mut(w.gang_slots[4].gang).data.get<Class::Gang>();
  fifth.pos_2d0 = {9, 9, 0, 0};
  const Id at_fifth = member(Class::Gangster, 9, 9, 4, std::nullopt);
  auto& second = *w.obj_mut(w.gang_slots[1].gang).data.get<Class::Gang>();
  second.pos_2d6 = {14, 9, 0, 0};
  const Id at_second = member(Class::Lieutenant, 14, 9, 1, rival);
  r = run();
  EXPECT_EQ(r[15].first, (Ids{mine, at_second}));
  (void)at_fifth;
  // Ids beyond the store in the lists are dropped, not looked up.
  w.lists.rows[3] = {Id{9999}};
  w.lists.rows[5] = {Id{9999}};
  link(14, 0, Id{9999}, std::nullopt);
  build<city::body::Kind1>(14, 0, 1, 0x01);
  r = run();
  EXPECT_EQ(r[13].first, Ids{});
  EXPECT_EQ(r[15].first, (Ids{mine, at_second}));
}

TEST_F(VerbRules, APersonWithoutAGangLinkIsOfNoGang) {
  // On the rival's still, now known: a hood of gang number 2 with no gang
  // link, and one of the same number linked to the player's own gang.
  std::get<city::body::Kind2>(tile(6, 1).body).building.bits_28 = 0x01;
  const Id drifter = member(Class::Hood, 6, 1, 2, std::nullopt, 0b0001);
  const Id turned = member(Class::Hood, 6, 1, 2, gang, 0b0001);
  const auto r = run();
  for (const std::uint8_t verb : {3, 10, 19, 20}) {
    SCOPED_TRACE(int(verb));
    const Ids& ids = r.at(verb).first;
    EXPECT_NE(std::find(ids.begin(), ids.end(), drifter), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), turned), ids.end());
  }
}

TEST_F(VerbRules, FactsOffTheGridAnswerEmpty) {
  const Ctx ctx = Ctx::make(w, 0);
  const Tiles tiles = fill_cache(w, ctx, 1);
  B b = B::make(w, ctx);
  b.tiles = &tiles;
  for (const Xy& at : {Xy{-1, 0}, Xy{0, -1}, Xy{15, 0}, Xy{0, 10}, Xy{1000, 1000}}) {
    const auto [x, y] = at;
    EXPECT_EQ(b.kind(x, y), 0);
    EXPECT_FALSE(b.anchor(x, y) || b.known(x, y) || b.ours(x, y) || b.is_protected(x, y) || b.rival_ctrl(x, y) ||
                 b.rival_owned(x, y) || b.building(x, y));
    EXPECT_EQ(b.group(x, y), 8);
    EXPECT_FALSE(b.controller(x, y));
    EXPECT_EQ(b.nib_a0(x, y), 0);
    EXPECT_EQ(b.btype(x, y), 0);
    EXPECT_TRUE(b.people(x, y).empty());
    b.mark(x, y);
  }
  EXPECT_TRUE(cells(b.marks).empty());
  // In the grid the cache and the plain facts agree.
  B plain = B::make(w, ctx);
  for (std::int32_t y = 0; y < 10; ++y)
    for (std::int32_t x = 0; x < 15; ++x) {
      EXPECT_EQ(b.kind(x, y), plain.kind(x, y));
      EXPECT_EQ(b.ours(x, y), plain.ours(x, y));
      EXPECT_EQ(b.rival_owned(x, y), plain.rival_owned(x, y));
      EXPECT_EQ(b.controller(x, y), plain.controller(x, y));
    }
  EXPECT_EQ(tiles.bcells.size(), 9u);  // the eight buildings and the part tile
}

}  // namespace
}  // namespace game::organiser::orders
