/*
 * Tests the step that turns links between live objects into the ids a save stores. Each test
 * builds a small world with two_gangs, adds objects and links through the Maker callback, then
 * calls one converter, or to_refs for the whole world, and compares the ids. In this world object
 * 0 saves as 0x5000 and the gangs, objects 1 and 2, save as 100 and 101. The first object a
 * callback adds becomes object 3, which is why later calls use that number.
 */
#include <gtest/gtest.h>

#include "sim/lifecycle/refs_out.hpp"
#include "save_out_fx.hpp"

namespace {

using namespace sim::world::object;
using namespace sim::lifecycle::refs_out;
using save_fx::Maker;
using save_fx::two_gangs;
using sim::world::World;
namespace person = formats::save::objects::person;
namespace city = formats::save::city;
using Ids = std::vector<std::uint32_t>;

TEST(RefsOut, SavedIdsOfEveryKindOfTarget) {
  World w = two_gangs([](Maker& m) { m.add(Class::Hood, 77); });
  w.dead.insert(3);
  struct Case {
    Ref target;
    std::optional<std::uint32_t> want;
  };
  // Without a set of written objects, even the dead object 3 keeps its id 77. An unresolved target
  // keeps its raw number 9 for the CourtCase and Ignored lookups and gives nothing for the other
  // three.
  for (const Case& c : {Case{Null{}, std::nullopt}, Case{To{3}, 77u}, Case{To{0}, 0x5000u},
                        Case{Unresolved{9, Lookup::ById}, std::nullopt},
                        Case{Unresolved{9, Lookup::Chunk20}, std::nullopt},
                        Case{Unresolved{9, Lookup::AnyEvent}, std::nullopt}, Case{Unresolved{9, Lookup::CourtCase}, 9u},
                        Case{Unresolved{9, Lookup::Ignored}, 9u}}) {
    SCOPED_TRACE(debug(c.target));
    EXPECT_EQ(saved_id(w, c.target, nullptr), c.want);
  }
}

TEST(RefsOut, ActorKeepsTheFirstThreeSeenInPlaceOrder) {
  World w = two_gangs([](Maker& m) {
    ObjId a = m.add(Class::Actor, 5);
    // Links are pushed out of order so that sorting by place shows. Sorted, the middle numbers run
    // 0, 0, 1, 2, 3, 4, where the second 0 is the null link added below. Skipping the null, the
    // first three kept are those at 0, 1 and 2.
    for (std::uint32_t j : {4u, 0u, 3u, 1u, 2u}) m.link(a, "+0x2C", To{1}, {0, j, 0});
    m.link(a, "+0x2C", Null{}, {0, 0, 0});
    m.link(a, "+0x48", To{2});
  });
  auto l = links_of(w, 3, nullptr);
  auto r = r_actor(l, *w.obj(3).data.actor());
  EXPECT_EQ(r.f_2c, (Ids{100, 100, 100}));
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.f_48, 101u);
  // The prefix {0} matches all six links, the null one included; only r_actor drops nulls and
  // stops at three.
  auto all = l.all("+0x2C", std::array<std::uint32_t, 1>{0});
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0]->target, Ref(To{1}));  // stable: the earlier [0, 0, 0] first
  EXPECT_TRUE(all[1]->target.is_null());

  auto dead = *w.obj(3).data.actor();
  // The links stay the same here, so it is this flag in the actor's own data that empties the
  // list, the count and +0x48.
  dead.bits_24b = 1;
  auto none = r_actor(l, dead);
  EXPECT_TRUE(none.f_2c.empty());
  EXPECT_EQ(none.count, 0);
  EXPECT_FALSE(none.f_48);
}

TEST(RefsOut, RouteStepsOnlyForTargetKindsAndF1cOnlyWhenResolved) {
  World w = two_gangs([](Maker& m) {
    ObjId c = m.add(Class::Civilian, 6);
    person::Route route;
    // Of the kinds 4, 5 and 3, the last two take a target. Steps 1 and 2 therefore get an entry,
    // numbered by their place in the route, and step 1 gets one even though it has no link.
    for (std::uint8_t k : {4, 5, 3}) route.steps.push_back(person::Step{k, person::args_for_kind(k), 0});
    m.at(c).data.civilian()->base.route = route;
    m.link(c, "route.step", To{1}, {0, 2, 0});
    m.link(c, "route.+0x1C", Unresolved{44, Lookup::Ignored});
    m.link(c, "+0x68", To{2});
  });
  auto r = r_civ_of(w, 3, nullptr);
  ASSERT_TRUE(r.person.route);
  const auto& steps = r.person.route->steps;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].step, 1u);
  EXPECT_FALSE(steps[0].target);
  EXPECT_EQ(steps[1].step, 2u);
  EXPECT_EQ(steps[1].target, 100u);
  // saved_id would give 44 for this Ignored target, but the route field takes an id only from a
  // resolved link.
  EXPECT_FALSE(r.person.route->f_1c);
  EXPECT_FALSE(r.f_68);
}

// A week copy stores no head reference (the week start makes one of each
// standing plan); its squad and car references are kept.
TEST(RefsOut, OnlyStandingPlansCarryAHeadReference) {
  World w = two_gangs([](Maker& m) {
    ObjId lt = m.add(Class::Lieutenant, 61);
    auto& r = *m.at(lt).data.get<Class::Lieutenant>();
    r.plans_a.resize(1);
    r.plans_b.resize(2);
    m.link(lt, "plans_a.head", To{1});
    m.link(lt, "plans_b.head", To{1}, {1, 0, 0});
    m.link(lt, "plans_b.+0x58", To{2}, {1, 0, 0});
    m.link(lt, "plans_b.+0x6C", To{1}, {0, 0, 0});
  });
  const auto r = r_t1f(w, 3, nullptr);
  ASSERT_EQ(r.plans_a.size(), 1u);
  // The outer optional says whether the head field is stored at all, the inner one whether it
  // names an object.
  EXPECT_EQ(r.plans_a[0].head, std::optional<std::optional<std::uint32_t>>(100u));
  ASSERT_EQ(r.plans_b.size(), 2u);
  for (const auto& p : r.plans_b) EXPECT_FALSE(p.head.has_value());
  EXPECT_EQ(r.plans_b[0].f_6c, 100u);
  EXPECT_EQ(r.plans_b[1].f_58, 101u);
}

TEST(RefsOut, BuildingTilesColumnByColumnWithTheLastTileLink) {
  World w = two_gangs();
  city::Block b;
  // A tile's index is row * 5 + column, so 5, 1 and 7 lie in columns 0, 1 and 2, which is the
  // order expected below. The bodies of tiles 2 and 3 give no entry.
  for (std::size_t t : {1u, 5u, 7u}) b.tiles[t].body = city::body::Kind8{};
  b.tiles[2].body = city::body::Plain{};
  b.tiles[3].body = city::body::Kind0B{};
  w.game.city.blocks = city::Blocks::from({b, b});
  w.tile_links.push_link(sim::world::TileLink{1, 5, To{1}, Null{}});
  // The second link for the same tile replaces the first whole: its null controller wins over
  // To{1} instead of being merged with it.
  w.tile_links.push_link(sim::world::TileLink{1, 5, Null{}, To{2}});
  auto refs = to_refs(w);
  std::vector<std::pair<std::uint32_t, int>> got;
  for (const auto& t : refs.tiles) got.emplace_back(t.block, t.tile);
  EXPECT_EQ(got, (std::vector<std::pair<std::uint32_t, int>>{{0, 5}, {0, 1}, {0, 7}, {1, 5}, {1, 1}, {1, 7}}));
  EXPECT_FALSE(refs.tiles[1].controller);
  EXPECT_FALSE(refs.tiles[3].controller);
  EXPECT_EQ(refs.tiles[3].owner, 101u);
}

TEST(RefsOut, GangTilesInsideTheCityTakeTheTileIdentity) {
  formats::save::game::GameState g;
  g.city.width = 1;
  g.city.height = 1;
  city::Block b;
  b.tiles[7].base.own_x = 0x21;
  b.tiles[7].base.own_y = 0x31;
  g.city.blocks = city::Blocks::from({b});
  sim::world::GangTiles t;
  // Pairs are column, then row. {2, 1} is tile 1 * 5 + 2 = 7 of the single block and takes that
  // tile's own position; the other two lie outside the 5 by 5 tiles and pass through unchanged.
  t.tiles_21c = {{2, 1}, {7, 3}, {0xFFFF, 2}};
  auto out = tile_lists_out(g, t);
  ASSERT_EQ(out[2].size(), 3u);
  EXPECT_EQ(out[2][0], (formats::save::refs::TilePos{0x21, 0x31}));
  EXPECT_EQ(out[2][1], (formats::save::refs::TilePos{7, 3}));  // row * 65536 + column
  EXPECT_EQ(out[2][2], (formats::save::refs::TilePos{0xFFFF, 2}));
  EXPECT_TRUE(out[0].empty());
}

TEST(RefsOut, TreeNodesDefaultToTheGangAndCarryCourtCasesInTheSavedLayout) {
  World w = two_gangs([](Maker& m) {
    auto& g = *m.at(1).data.get<Class::Gang>();
    person::TreeNode root, a, b;
    a.head.kind_word = 36;
    b.head.kind_word = 40;
    root.children = {a, b};
    g.tree.root = root;
    // The first place number picks the node: 0 is the root, 1 and 2 its children. A node without a
    // +0x10 link falls back to the gang's own id, 100.
    m.link(1, "tree.node.+0x10", To{2}, {1, 0, 0});
    m.link(1, "tree.node.+0x8", To{2}, {1, 0, 0});
    m.link(1, "tree.node.+0xC", Unresolved{123, Lookup::CourtCase}, {2, 0, 0});
    m.link(1, "tree.node.+0x20", To{2}, {2, 0, 0});
  });
  auto r = r_gang(w, 1, nullptr);
  ASSERT_TRUE(r.tree.root);
  const auto& root = *r.tree.root;
  EXPECT_EQ(root.f_10, 100u);
  EXPECT_FALSE(root.f_8);
  EXPECT_FALSE(root.court_case);
  EXPECT_EQ(root.children[0].f_10, 101u);
  EXPECT_EQ(root.children[0].f_8, std::optional<std::optional<std::uint32_t>>(101u));
  EXPECT_EQ(root.children[1].f_10, 100u);
  EXPECT_EQ(root.children[1].court_case, std::optional<std::optional<std::uint32_t>>(123u));
  EXPECT_EQ(root.children[1].ids_20, Ids{101});
  // Court cases are written only in the saved layout, so the same link now gives no field.
  w.saved_layout = false;
  EXPECT_FALSE(r_gang(w, 1, nullptr).tree.root->children[1].court_case);
}

TEST(RefsOut, WorldListsPlayersAndReportRefs) {
  World w = two_gangs();
  w.game.city.pairs.resize(3);
  using formats::save::report::Entry;
  namespace rep = formats::save::report;
  auto entry = [](std::uint32_t kind, rep::EntryData d) { return Entry{kind, 0, std::move(d)}; };
  // The first place number of a report link is the entry's index here. The entry's kind and data
  // choose the form of its reference, and for kind 19 the second number picks the half of the
  // pair.
  w.game.report.entries = {entry(0, rep::WithObject{}), entry(2, rep::MaybeObject{}),
                           entry(2, rep::MaybeObject{rep::ReportObject{}, 0, {}, {}}), entry(10, rep::Plain{}),
                           entry(19, rep::Plain{}), entry(9, rep::Value{}), entry(3, rep::Plain{})};
  w.game_links.push(world_fx::link("report.object", To{1}, {0, 0, 0}));
  w.game_links.push(world_fx::link("report.object", To{2}, {2, 0, 0}));
  w.game_links.push(world_fx::link("report.+8", To{2}, {3, 0, 0}));
  w.game_links.push(world_fx::link("report.pair", To{2}, {4, 1, 0}));
  w.game_links.push(world_fx::link("players", To{1}, {6, 2, 0}));
  // Eight links are offered, but the list holds six at most.
  for (std::uint32_t i = 0; i < 8; ++i) w.game_links.push(world_fx::link("g_1e4", To{1}, {0, 7 - i, 0}));
  auto refs = to_refs(w);
  namespace rr = formats::save::refs::report_refs;
  ASSERT_EQ(refs.report.size(), 7u);
  EXPECT_EQ(std::get<rr::Object>(refs.report[0]).id, 100u);
  EXPECT_TRUE(std::holds_alternative<rr::None>(refs.report[1]));
  EXPECT_EQ(std::get<rr::Object>(refs.report[2]).id, 101u);
  EXPECT_EQ(std::get<rr::Id>(refs.report[3]).id, 101u);
  // A missing half of a pair is stored as 0, not as an absent value.
  EXPECT_EQ(std::get<rr::Pair>(refs.report[4]).first, 0u);
  EXPECT_EQ(std::get<rr::Pair>(refs.report[4]).second, 101u);
  EXPECT_EQ(std::get<rr::Kind9>(refs.report[5]).id, 0u);
  EXPECT_TRUE(std::holds_alternative<rr::None>(refs.report[6]));
  ASSERT_EQ(refs.players.size(), 7u);
  EXPECT_EQ(refs.players[6].lists[2], Ids{100});
  EXPECT_EQ(refs.g_1e4.size(), 6u);
  EXPECT_EQ(refs.gangs.size(), 2u);
}

// A member a gang let go sits in no list once the gang ends, and the save
// does not write him: a report entry or a hood that still names him gets no
// id, and the file reads back without a loose reference.
TEST(RefsOut, ObjectsTheSaveDoesNotWriteGetNoId) {
  ObjId gone = 0, hood = 0, dead = 0, kid = 0;
  World w = two_gangs([&](Maker& m) {
    gone = m.add(Class::Hood, 13);
    hood = m.add(Class::Hood, 14);
    dead = m.add(Class::Hood, 15);
    kid = m.kid(1, "hoods_a", Class::Hood, 16);
    m.link(hood, "+0xBC", To{gone});
    m.link(hood, "+0xC0", To{kid});
    m.link(kid, "+0xBC", To{dead});
    m.link(kid, "+0xC0", To{2});
  });
  // Being in a list is not enough: dead is listed beside hood but also marked dead, so one hood is
  // written. The kid is written through his gang's hoods_a instead.
  w.lists.rows[4] = {hood, dead};
  w.dead.insert(dead);
  namespace rep = formats::save::report;
  w.game.report.entries = {{1, 13, rep::Plain{}}, {20, 0, rep::Plain{}}, {19, 0, rep::Plain{}}};
  w.game_links.push(world_fx::link("report.+8", To{gone}, {0, 0, 0}));
  w.game_links.push(world_fx::link("report.+8", To{kid}, {1, 0, 0}));
  w.game_links.push(world_fx::link("report.pair", To{1}, {2, 0, 0}));
  w.game_links.push(world_fx::link("report.pair", To{dead}, {2, 1, 0}));

  const auto refs = to_refs(w);
  namespace rr = formats::save::refs::report_refs;
  ASSERT_EQ(refs.report.size(), 3u);
  // Report references have no empty state, so a dropped target becomes 0 here, while the hood
  // fields below become nullopt.
  EXPECT_EQ(std::get<rr::Id>(refs.report[0]).id, 0u);
  EXPECT_EQ(std::get<rr::Id>(refs.report[1]).id, 16u);
  EXPECT_EQ(std::get<rr::Pair>(refs.report[2]).first, 100u);
  EXPECT_EQ(std::get<rr::Pair>(refs.report[2]).second, 0u);
  ASSERT_EQ(refs.hoods.size(), 1u);
  EXPECT_EQ(refs.hoods[0].f_bc, std::nullopt);
  EXPECT_EQ(refs.hoods[0].f_c0, 16u);
  ASSERT_EQ(refs.gangs.at(0).gang.hoods_a.size(), 1u);
  EXPECT_EQ(refs.gangs[0].gang.hoods_a[0].f_bc, std::nullopt);
  EXPECT_EQ(refs.gangs[0].gang.hoods_a[0].f_c0, 101u);
  // Outside a save the rule of a single target holds as before; a set of
  // written objects drops a target outside it, and only that one.
  EXPECT_EQ(saved_id(w, To{gone}, nullptr), 13u);
  sim::world::id_set::IdSet written;
  written.insert(kid);
  EXPECT_EQ(saved_id(w, To{gone}, &written), std::nullopt);
  EXPECT_EQ(saved_id(w, To{kid}, &written), 16u);
}

TEST(RefsOutDeath, WrongClassesStopWithTheirMessages) {
  // The threadsafe style runs each death test in a fresh process that repeats the test from its
  // start, so the world is built again there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World w = two_gangs([](Maker& m) { m.add(Class::Car, 0x9); });
  EXPECT_DEATH(r_t12(w, 3, nullptr), "refs_out: ObjId\\(3\\) is not type 0x12 / 0x14: Car");
  EXPECT_DEATH(r_gang(w, 3, nullptr), "refs_out: ObjId\\(3\\) is not a gang");
  EXPECT_DEATH(r_civ_of(w, 3, nullptr), "refs_out: ObjId\\(3\\) has no civilian part");
  // The expected text is a regular expression, hence the escaped parentheses; the .* lets the
  // printed car contents vary.
  EXPECT_DEATH(r_any_hood(w, 3, nullptr), "refs_out: ObjId\\(3\\) \\(Car\\(.*\\)\\) is not a hood class");
}

}  // namespace
