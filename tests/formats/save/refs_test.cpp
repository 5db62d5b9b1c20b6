// The encodings and per-kind reference records of chunk 12, from hand-made
// bytes, and their writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/write_chunks/refs_w.hpp"
#include "refs_fixtures.hpp"

namespace {

namespace refs = formats::save::refs;
namespace o = formats::save::objects;
namespace p = o::person;
using formats::cur::Cur;
using formats::save::write_chunks::W;
using formats::save::write_chunks::refs_w::R;
using fx::LeBytes;
using fx::Bytes;

// Reads with `read` from the whole of b; fails the test unless it succeeds
// and uses every byte.
using formats::save::Layout;

// Four gangs, in the scenario or the saved-game format.
Layout format_of(bool scenario) { return Layout{}.with(scenario ? o::Format::Scenario : o::Format::Save); }
const Layout WIDE = Layout::of(4, true);

template <class F>
auto whole(const Bytes& b, F read, const Layout& l = {}) {
  Cur c(b, "save chunk 12", l);
  auto r = read(c);
  EXPECT_TRUE(r) << r.error().display();
  EXPECT_EQ(c.position(), b.size());
  return r ? std::move(*r) : typename decltype(r)::value_type{};
}

template <class F>
std::string fails(const Bytes& b, F read, const Layout& l = {}) {
  Cur c(b, "save chunk 12", l);
  auto r = read(c);
  EXPECT_FALSE(r);
  return r ? std::string() : r.error().display();
}

// The bytes one writer call appends.
template <class F>
Bytes written(F write, const Layout& l = {}) {
  W w(l);
  write(w);
  return w.bytes;
}

TEST(RefsEncodings, IdLists) {
  // Counts of 0 or less consume only the count word and write back as 0.
  for (std::uint32_t n : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    auto l = whole(LeBytes().u32(n), refs::ids);
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(written([&](W& w) { R::ids(w, l); }), Bytes(LeBytes().u32(0)));
  }
  EXPECT_EQ(fails(LeBytes().u32(3).u32(1).u32(2), refs::ids), "invalid data: save chunk 12: id count 3 at byte 0 is too large");
  auto l = whole(LeBytes().u32(3).u32(1).u32(2).u32(3), refs::ids);
  EXPECT_EQ(l, (refs::IdList{1, 2, 3}));
}

TEST(RefsEncodings, OptionalIdsAndLinks) {
  auto v = whole(LeBytes().u32(2).u32(9), [](Cur& c) { return refs::opt(c); });
  EXPECT_EQ(v, refs::OptId{9});
  EXPECT_EQ(written([&](W& w) { R::opt(w, v); }), Bytes(LeBytes().u32(1).u32(9)));
  EXPECT_EQ(written([](W& w) { R::opt(w, std::nullopt); }), Bytes(LeBytes().u32(0)));
  EXPECT_EQ(written([](W& w) { R::opt(w, 0u); }), Bytes(LeBytes().u32(1).u32(0)));

  EXPECT_TRUE(whole(LeBytes().u8(0), refs::links).empty());
  auto l = whole(LeBytes().u8(1).u8(5).u32(6).u32(7), refs::links);
  EXPECT_EQ(l, (std::vector<refs::EventLink>{{5, 6, 7}}));
  EXPECT_EQ(fails(LeBytes().u8(2).u8(5).u32(6).u32(7), refs::links), "save chunk 12: need 11 bytes, have 10");
  // A list past the format's 255 entries is cut so that the count matches.
  std::vector<refs::EventLink> many(300);
  EXPECT_EQ(written([&](W& w) { R::links(w, many); }).size(), 1u + 255 * 9);
}

TEST(RefsPeople, ActorCountByteKeepsItsUpperBits) {
  auto a = whole(LeBytes().u32(0).u8(7).u32(1).u32(2).u32(3), refs::actor);
  EXPECT_EQ(a.count, 7);
  EXPECT_EQ(a.f_2c.size(), 3u);
  EXPECT_EQ(written([&](W& w) { R::actor(w, a); }), Bytes(LeBytes().u32(0).u8(7).u32(1).u32(2).u32(3)));
  EXPECT_TRUE(whole(LeBytes().u32(0).u8(4), refs::actor).f_2c.empty());
}

TEST(RefsPeople, CivilianRouteStepsByKind) {
  p::Civilian plain;
  auto c = whole(LeBytes().zeros(9), [&](Cur& cur) { return refs::civ(cur, plain); });
  EXPECT_FALSE(c.person.route);

  // Kinds 1, 3, 9, 15, 16: targets for the steps 1 and 3 only.
  p::Civilian routed;
  routed.base.route = fx::refs::route({1, 3, 9, 15, 16});
  Bytes b = LeBytes().u32(1).u32(4).u8(1).u32(8).u32(1).u32(5).u32(0).u32(0).u32(1).u32(6);
  c = whole(b, [&](Cur& cur) { return refs::civ(cur, routed); });
  ASSERT_TRUE(c.person.route);
  const auto& steps = c.person.route->steps;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].step, 1u);
  EXPECT_EQ(steps[0].target, 5u);
  EXPECT_EQ(steps[1].step, 3u);
  EXPECT_FALSE(steps[1].target);
  EXPECT_EQ(c.f_68, 6u);
  EXPECT_EQ(written([&](W& w) { R::civ(w, c); }), b);
}

TEST(RefsPeople, VehiclesAndCrimeEvents) {
  auto v = whole(LeBytes().u32(static_cast<std::uint32_t>(-5)).zeros(12), refs::vehicle);
  EXPECT_EQ(written([&](W& w) { R::vehicle(w, v); }), Bytes(LeBytes().zeros(16)));

  Bytes e = LeBytes().zeros(12).u8(2).u8(1).u32(2).u32(3).u8(4).u32(5).u32(6).u32(0).u8(0).u8(0);
  ASSERT_EQ(e.size(), 37u);
  auto ev = whole(e, refs::event);
  EXPECT_EQ(ev.links_3c.size(), 2u);
  EXPECT_EQ(written([&](W& w) { R::event(w, ev); }), e);
  EXPECT_EQ(whole(LeBytes().zeros(12).u8(0).u32(0).u8(2).u32(8).u32(9).u8(0), refs::event).ids_10,
            (refs::IdList{8, 9}));
}

TEST(RefsHoods, GoalTreeNodesByKindAndLayout) {
  struct Case {
    std::uint32_t kind;
    bool scenario;
    Bytes bytes;  // after f_10 and ids_20
    bool f_8, court_case;
  };
  const Case cases[] = {
      {12, false, {}, false, false},
      {36, false, LeBytes().u32(0), true, false},
      {36, true, LeBytes().u32(1).u32(4), true, false},
      {40, false, LeBytes().u32(1).u32(4), false, true},
      {40, true, {}, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    const Layout l = format_of(k.scenario);
    auto n = fx::refs::node(k.kind);
    Bytes b = LeBytes().u32(0).u32(0).bytes(k.bytes);
    auto r = whole(b, [&](Cur& c) { return refs::tree_node(c, n); }, l);
    EXPECT_EQ(r.f_8.has_value(), k.f_8);
    EXPECT_EQ(r.court_case.has_value(), k.court_case);
    EXPECT_EQ(written([&](W& w) { R::tree_node(w, r); }, l), b);
  }

  // Children nest inside their parent's record.
  auto tree = fx::refs::node(1, {fx::refs::node(2, {fx::refs::node(3)})});
  Bytes b = LeBytes().u32(1).u32(10).u32(1).u32(11).u32(1).u32(12).u32(0).u32(1).u32(13).u32(0);
  auto r = whole(b, [&](Cur& c) { return refs::tree_node(c, tree); });
  EXPECT_EQ(r.children.at(0).f_10, 11u);
  EXPECT_EQ(r.children.at(0).children.at(0).f_10, 12u);
  EXPECT_EQ(r.children.at(0).ids_20, refs::IdList{13});
  EXPECT_EQ(written([&](W& w) { R::tree_node(w, r); }), b);
}

TEST(RefsHoods, GoalTreeDepthIsBounded) {
  auto chain = [](std::size_t levels) {
    p::TreeNode n = fx::refs::node(1);
    for (std::size_t i = 1; i < levels; ++i) n = fx::refs::node(1, {std::move(n)});
    return n;
  };
  auto t64 = chain(64);
  whole(LeBytes().zeros(64 * 8), [&](Cur& c) { return refs::tree_node(c, t64); });
  // The 65th node fails after its f_10, even without children.
  auto t65 = chain(65);
  EXPECT_EQ(fails(LeBytes().zeros(65 * 8), [&](Cur& c) { return refs::tree_node(c, t65); }),
            "invalid data: save chunk 12: objects nested too deeply at byte 260");
  whole(LeBytes().zeros(64 * 8), [&](Cur& c) { return refs::tree_node(c, t64); });
}

TEST(RefsHoods, LieutenantPlansAndSlots) {
  p::Type1F l;
  l.plans_a.resize(1);
  l.plans_b.resize(1);
  l.slots.resize(3);
  // Squad part: hood (9 + 20 zero bytes) and f_154; then plans, then slots.
  Bytes squad = LeBytes().zeros(29 + 4);
  Bytes b = LeBytes().bytes(squad).u32(1).u32(7).u32(0).u32(0).zeros(8).zeros(24);
  auto r = whole(b, [&](Cur& c) { return refs::t1f(c, l); });
  ASSERT_EQ(r.plans_a.size(), 1u);
  EXPECT_EQ(r.plans_a[0].head, refs::MaybeOptId{refs::OptId{7}});
  EXPECT_FALSE(r.plans_b.at(0).head);
  EXPECT_EQ(r.slots.size(), 3u);
  EXPECT_EQ(written([&](W& w) { R::t1f(w, r); }), b);
}

TEST(RefsHoods, LawyerAccountantAndHoodLists) {
  auto lawyer = fx::refs::lawyer();  // three items, two pairs, one route of kinds 12 and 13
  lawyer.base = p::HoodBase{};
  Bytes b = LeBytes().zeros(21).u32(static_cast<std::uint32_t>(-2)).u32(0).u32(1).u32(3).u32(0).u32(8).u32(9)
                .u32(0).u32(0).u32(0);
  auto r = whole(b, [&](Cur& c) { return refs::t1b(c, lawyer); });
  EXPECT_TRUE(r.ids_ac.empty());
  EXPECT_EQ(r.items, (std::vector<refs::OptId>{std::nullopt, 3u, std::nullopt}));
  EXPECT_EQ(r.pairs, (refs::IdList{8, 9}));
  EXPECT_EQ(r.routes.at(0).steps.size(), 2u);
  Bytes back = b;
  back[21] = back[22] = back[23] = back[24] = 0;  // the negative count comes back as 0
  EXPECT_EQ(written([&](W& w) { R::t1b(w, r); }), back);

  // An accountant's hood-base route comes before its own two routes.
  p::Type1A a;
  a.base.routes = {fx::refs::route({5})};
  a.routes = {fx::refs::route({}), fx::refs::route({6})};
  Bytes ab = LeBytes().zeros(9).u32(1).u32(1).u32(0).zeros(12).u32(0).zeros(8).u32(1).u32(2);
  auto ar = whole(ab, [&](Cur& c) { return refs::t1a(c, a); });
  EXPECT_EQ(ar.base.routes.at(0).steps.at(0).target, 1u);
  EXPECT_EQ(ar.f_f4, 2u);
  refs::AnyHoodRefs any(ar);
  EXPECT_EQ(written([&](W& w) { R::any_hood(w, any); }), ab);

  // A mixed list of a lieutenant and a hood stores both records, untagged.
  p::AnyHood hood(p::Hood{});
  auto hr = whole(LeBytes().zeros(29), [&](Cur& c) { return refs::any_hood(c, hood); });
  EXPECT_EQ(hr.kind(), p::AnyHood::T1D);
}

TEST(RefsHoods, FreeHoodIdByLayout) {
  p::Type19 f;
  for (bool scenario : {false, true}) {
    const Layout l = format_of(scenario);
    Bytes b = LeBytes().zeros(9).u32(0);
    auto r = whole(b, [&](Cur& c) { return refs::t19(c, f); }, l);
    EXPECT_EQ(r.f_70.has_value(), scenario);
    EXPECT_EQ(written([&](W& w) { R::t19(w, r); }, l), b);
  }
  // An absent id under the scenario flag is written as a plain 0.
  refs::Type19Refs absent;
  EXPECT_EQ(written([&](W& w) { R::t19(w, absent); }, format_of(true)), Bytes(LeBytes().zeros(13)));
  refs::Type19Refs present;
  present.f_70 = 5;
  EXPECT_EQ(written([&](W& w) { R::t19(w, present); }, format_of(true)).size(), 13u);
  EXPECT_EQ(written([&](W& w) { R::t19(w, present); }, format_of(false)).size(), 17u);
}

TEST(RefsPolice, DockGroupEvents) {
  p::Type23 g;
  auto r = whole(LeBytes().zeros(9).u32(0), [&](Cur& c) { return refs::t23(c, g); });
  EXPECT_TRUE(r.events.empty());
  // The count is signed: a negative one reads no pairs.
  EXPECT_TRUE(whole(LeBytes().zeros(9).u32(0xFFFFFFFE), [&](Cur& c) { return refs::t23(c, g); }).events.empty());
  auto one = whole(LeBytes().zeros(9).u32(1).u32(7).u32(8), [&](Cur& c) { return refs::t23(c, g); });
  EXPECT_EQ(one.events, (std::vector<refs::EventPair>{{7, 8}}));
  // A count past the data reads pairs until the bytes run out; nothing is reserved.
  EXPECT_EQ(fails(LeBytes().zeros(9).u32(0x7FFFFFFF).u32(1).u32(2).u32(3), [&](Cur& c) { return refs::t23(c, g); }),
            "save chunk 12: need 29 bytes, have 25");
}

TEST(RefsPolice, EmptyPoliceHeadTakes333Bytes) {
  p::Type21 t;
  Bytes b = LeBytes().zeros(333);
  auto r = whole(b, [&](Cur& c) { return refs::t21(c, t); });
  EXPECT_EQ(r.type12.size(), 5u);
  EXPECT_EQ(r.items.size(), 24u);
  EXPECT_EQ(written([&](W& w) { R::t21(w, r); }), b);

  // Two squads of the first list follow the events back to back.
  t.type12.v[0].resize(2);
  r = whole(LeBytes().zeros(333 + 2 * 25), [&](Cur& c) { return refs::t21(c, t); });
  EXPECT_EQ(r.type12[0].size(), 2u);
}

TEST(RefsPolice, SquadVehicleStandsBetweenItsIds) {
  p::Type14 s;
  auto r = whole(LeBytes().zeros(17).u32(1).u32(3).u32(1).u32(4), [&](Cur& c) { return refs::t14(c, s); });
  EXPECT_EQ(r.f_a, 3u);
  EXPECT_EQ(r.f_b, 4u);
  s.vehicle = fx::refs::car();
  Bytes b = LeBytes().zeros(17).u32(1).u32(3).u32(1).u32(6).zeros(12).u32(1).u32(4);
  r = whole(b, [&](Cur& c) { return refs::t14(c, s); });
  ASSERT_TRUE(r.vehicle);
  EXPECT_EQ(r.vehicle->ids_28, refs::IdList{6});
  EXPECT_EQ(written([&](W& w) { R::t12(w, r); }), b);
}

TEST(RefsReport, TileLists) {
  EXPECT_EQ(whole(LeBytes().u32(3).seq(6, 1), refs::tiles).at(2).y, 6);
  EXPECT_EQ(whole(LeBytes().u32(3).seq(12, 1), refs::tiles, WIDE).at(0).x, 0x0201);
  EXPECT_TRUE(whole(LeBytes().u32(static_cast<std::uint32_t>(-1)), refs::tiles).empty());
  EXPECT_EQ(fails(LeBytes().u32(5).zeros(9), refs::tiles), "invalid data: save chunk 12: tile count 5 at byte 0 is too large");
  EXPECT_EQ(whole(LeBytes().u32(5).zeros(10), refs::tiles).size(), 5u);
  EXPECT_EQ(fails(LeBytes().u32(5).zeros(10), refs::tiles, WIDE), "save chunk 12: need 16 bytes, have 14");

  std::vector<refs::TilePos> t{{0x0102, 0x0304}};
  for (bool wide : {false, true}) {
    EXPECT_EQ(written([&](W& w) { R::tiles(w, t); }, Layout::of(4, wide)), wide ? Bytes(LeBytes().u32(1).u16(0x0102).u16(0x0304))
                                                          : Bytes(LeBytes().u32(1).u8(2).u8(4)));
  }
}

TEST(RefsReport, EntriesByKind) {
  std::vector<formats::save::report::Entry> e = {fx::refs::entry(19), fx::refs::entry(3), fx::refs::kind2(false),
                                                  fx::refs::kind2(true)};
  Bytes b = LeBytes().u32(19).u32(4).u32(5).u32(3).u32(2).u32(2).u32(1).u32(8);
  auto r = whole(b, [&](Cur& c) { return refs::report(c, e); });
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<refs::report_refs::Pair>(r[0]));
  EXPECT_TRUE(std::holds_alternative<refs::report_refs::None>(r[1]));
  EXPECT_TRUE(std::holds_alternative<refs::report_refs::None>(r[2]));
  EXPECT_TRUE(std::holds_alternative<refs::report_refs::Object>(r[3]));
  EXPECT_EQ(written([&](W& w) {
              for (std::size_t i = 0; i < r.size(); ++i) R::report_entry(w, e[i].kind, r[i]);
            }),
            b);

  EXPECT_EQ(fails(LeBytes().u32(4).u32(0), [&](Cur& c) { return refs::report(c, e); }),
            "invalid data: save chunk 12: report entry kind 4, expected 19");
  EXPECT_EQ(fails(b, [&](Cur& c) { return refs::report(c, e); }, format_of(true)),
            "invalid data: save chunk 12: report entries in the scenario layout are not supported");
  EXPECT_TRUE(whole(Bytes{}, [&](Cur& c) { return refs::report(c, {}); }, format_of(true)).empty());
}

TEST(RefsGang, EmptyAndFilledGangs) {
  // No accountant, lawyer or tree root: hood base, three tile counts, the
  // tree's f_4, two tile counts.
  p::Gang g;
  Bytes b = LeBytes().zeros(21 + 12).u32(1).u32(3).zeros(8);
  auto r = whole(b, [&](Cur& c) { return refs::gang(c, g); });
  EXPECT_EQ(r.tree.f_4, 3u);
  EXPECT_EQ(written([&](W& w) { R::gang(w, r); }), b);

  // A path's presence word 5 reads as present and is written as 1.
  g.paths.resize(1);
  Bytes path = LeBytes().zeros(21 + 12).u32(5).u32(8).u32(0).zeros(4 + 8);
  r = whole(path, [&](Cur& c) { return refs::gang(c, g); });
  EXPECT_EQ(r.paths.at(0).f_4, 8u);
  Bytes back = path;
  back[33] = 1;
  EXPECT_EQ(written([&](W& w) { R::gang(w, r); }), back);

  // Three deliveries, whatever they hold: three vehicle records, then f_88.
  std::vector<o::chunks::Delivery> d(3);
  auto s = whole(LeBytes().zeros(3 * 16 + 4), [&](Cur& c) { return refs::stats(c, d); });
  EXPECT_EQ(s.deliveries.size(), 3u);
}

TEST(RefsObjects, KindsWithoutReferencesReadNothing) {
  Cur c(Bytes{}, "save chunk 12");
  for (auto& obj : fx::refs::object_list(5)) {
    auto r = refs::object(c, obj);
    if (obj.v.index() < 7) {
      ASSERT_TRUE(r);
      EXPECT_FALSE(*r);
    } else {
      EXPECT_FALSE(r);  // every other kind reads at least its civilian part
    }
  }
  // The mayor's garage has no references: only its civilian part is read.
  p::Type20 mayor;
  mayor.garage.cars.resize(2);
  auto r = whole(LeBytes().zeros(9), [&](Cur& cc) { return refs::object(cc, o::chunks::Object(mayor)); });
  ASSERT_TRUE(r);
  EXPECT_EQ(r->v.index(), 1u);
  // FBI kinds keep their own variants with the police layouts.
  auto t13 = whole(LeBytes().zeros(17), [&](Cur& cc) { return refs::object(cc, o::chunks::Object(p::Type13{})); });
  EXPECT_EQ(t13->v.index(), 4u);
}

}  // namespace

namespace {

TEST(RefsWriter, EmptyRecordIsTrainIdListAndSixIds) {
  refs::Refs r;
  r.train.queue_next = 5;
  W w;
  R::all(w, r, {}, {});
  EXPECT_EQ(w.bytes, Bytes(LeBytes().u32(0).u32(1).u32(5).zeros(8).u32(0).zeros(24)));

  // Markers' people ids stand between g_1e4 and t7219, with no count; report
  // records beyond the entries are not written.
  r.g_1e4 = {3};
  r.t7219 = {4u};
  r.report = {refs::report_refs::None{}, refs::report_refs::Id{2}};
  std::vector<formats::save::report::Entry> entries{fx::refs::entry(5)};
  std::vector<std::uint32_t> people{7, 9};
  W m;
  R::all(m, r, entries, people);
  Bytes head = LeBytes().u32(0).u32(1).u32(5).zeros(8).u32(5).u32(1).u32(3).u32(7).u32(9).u32(1).u32(4);
  EXPECT_EQ(Bytes(m.bytes.begin(), m.bytes.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(m.bytes.size(), head.size() + 24);
}

// The grid's body kinds stand in for the tile records: the same tile lists
// come out whether the reader has them or looks at the tiles.
TEST(RefsTiles, BodyKindsOfTheGridReadTheSameLists) {
  namespace city = formats::save::city;
  std::vector<city::Block> blocks(6, fx::refs::block({{0, city::body::Kind1{}}, {6, city::body::Kind2{}},
                                                       {12, city::body::Kind5{}}, {18, city::body::Kind7{}}}));
  blocks[4] = fx::refs::block({{3, city::body::Kind9{}}, {24, city::body::Plain{}}});
  std::vector<std::optional<city::Slot>> slots(4 * 3, city::Slot{});
  std::vector<formats::save::report::Entry> entries{fx::refs::entry(0), fx::refs::entry(9)};
  auto objects = fx::refs::full_objects(false, 4);
  fx::refs::Gen g;
  g.wide = true;
  g.lists(blocks, objects, entries);
  g.tail(objects.chunk5.t7219.size(), slots, 4 + 8);
  refs::RefsInput in;
  in.blocks = blocks;
  in.slots = slots;
  in.value_pairs = 8;
  in.report = entries;
  const auto looked = refs::parse(g.b.b, in, objects, WIDE);
  ASSERT_TRUE(looked) << looked.error().display();
  const city::Blocks grid(blocks);
  ASSERT_TRUE(grid.tile_bodies());
  in.tile_bodies = *grid.tile_bodies();
  const auto kinds = refs::parse(g.b.b, in, objects, WIDE);
  ASSERT_TRUE(kinds) << kinds.error().display();
  EXPECT_EQ(kinds->tiles, looked->tiles);
  EXPECT_EQ(kinds->tiles.size(), 5u * 4 + 1);
}

// Hand-made tile references of three blocks, read through the grid's body
// kinds and by looking at the tiles: the values in stored tile order, and for
// every shorter chunk the short read of the first id word that is not all
// there, wherever in a block's run of tiles the bytes end.
TEST(RefsTiles, ListCutShortFailsAtTheIdItEndsIn) {
  namespace city = formats::save::city;
  using refs::OptId;
  // Stored order within a block: 0, 5, 10, 15, 20, 1, 6, ...
  std::vector<city::Block> blocks{
      fx::refs::block({{1, city::body::Kind1{}}, {5, city::body::Kind2{}}, {12, city::body::Kind5{}}}),
      fx::refs::block({{7, city::body::Kind0{}}}),
      fx::refs::block({{24, city::body::Kind9{}}, {3, city::body::Kind3{}}, {9, city::body::Kind0B{}}})};
  const std::vector<refs::TileRefs> want{{0, 5, {}, 7},   {0, 1, 9, {}},     {0, 12, {}, {}},
                                         {2, 3, 11, 12}, {2, 24, {}, 0xFFFFFFFF}};
  LeBytes tiles;
  for (const auto& t : want)
    for (const OptId& v : {t.controller, t.owner}) v ? tiles.u32(1).u32(*v) : tiles.u32(0);
  auto objects = fx::refs::full_objects(false, 4);
  fx::refs::Gen g;
  g.lists({}, objects, {});
  g.tail(objects.chunk5.t7219.size(), {}, 4);
  Bytes chunk = tiles.b;
  chunk.insert(chunk.end(), g.b.b.begin(), g.b.b.end());

  const city::Blocks grid(blocks);
  ASSERT_TRUE(grid.tile_bodies());
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "body kinds" : "tiles looked at");
    refs::RefsInput in;
    in.blocks = blocks;
    if (compact) in.tile_bodies = *grid.tile_bodies();
    const auto full = refs::parse(chunk, in, objects, Layout{});
    ASSERT_TRUE(full) << full.error().display();
    EXPECT_EQ(full->tiles, want);
    for (std::size_t n = 0; n < tiles.b.size(); ++n) {
      const Bytes cut(chunk.begin(), chunk.begin() + static_cast<long>(n));
      const auto r = refs::parse(cut, in, objects, Layout{});
      ASSERT_FALSE(r) << n;
      EXPECT_EQ(r.error().display(), base::cat("save chunk 12: need ", n - n % 4 + 4, " bytes, have ", n));
    }
  }
}

}  // namespace
