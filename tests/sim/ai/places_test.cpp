#include "sim/ai/places.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace pl = sim::ai::places;
using sim::core::rng::GameRng;
using XY = std::pair<std::int32_t, std::int32_t>;

// A city of tiles by position; `street` draws once per question and
// answers from `reach`.
struct Fake : pl::ScanMap {
  std::int32_t w = 0, h = 0;
  std::set<XY> own;
  std::map<XY, pl::ScanFacts> tiles;
  std::set<XY> reach;
  std::vector<XY> asked;
  GameRng rng{77};
  std::pair<std::int32_t, std::int32_t> blocks() override { return {w, h}; }
  bool ours(std::int32_t bx, std::int32_t by) override { return own.contains({bx, by}); }
  pl::ScanFacts at(std::int32_t x, std::int32_t y) {
    const auto it = tiles.find({x, y});
    return it == tiles.end() ? pl::ScanFacts{} : it->second;
  }
  std::uint8_t kind(std::int32_t x, std::int32_t y) override { return at(x, y).kind; }
  bool ctrl(std::int32_t x, std::int32_t y, std::uint8_t g) override { return at(x, y).ctrl == g; }
  bool closed(std::int32_t x, std::int32_t y) override { return at(x, y).closed; }
  std::uint8_t business(std::int32_t x, std::int32_t y) override { return at(x, y).business; }
  bool street(std::int32_t x, std::int32_t y) override {
    asked.emplace_back(x, y);
    (void)rng.next();
    return reach.contains({x, y});
  }
  std::pair<bool, std::uint8_t> ctrl_gang_at(std::int32_t x, std::int32_t y) override {
    const auto f = at(x, y);
    return {f.ctrl.has_value(), f.ctrl.value_or(15)};
  }
  // The block's centre tile.
  void centre(std::int32_t bx, std::int32_t by, pl::ScanFacts f) { tiles[{5 * bx + 2, 5 * by + 2}] = f; }
};

std::vector<XY> blocks_of(const std::vector<pl::Place>& v) {
  std::vector<XY> out;
  for (const auto& p : v) {
    const auto [x, y] = pl::unpack(p.pos);
    out.emplace_back(x / 5, y / 5);
  }
  return out;
}

pl::ScanFacts land(std::optional<std::uint8_t> ctrl, bool closed = false) { return {closed, ctrl, 1, 0}; }

TEST(PlaceScans, SetUpPasses) {
  Fake m;
  m.w = 4;
  m.h = 3;
  m.centre(2, 0, land(0));
  m.centre(1, 1, land(0));
  m.centre(3, 1, land(1));     // another gang's
  m.centre(0, 2, land(15, true));
  m.centre(1, 2, land(15, true));
  m.centre(3, 2, land(15, true));
  // Pass 1: the gang's own land, row order.
  EXPECT_EQ(blocks_of(pl::places_pass1(m, 0)), (std::vector<XY>{{2, 0}, {1, 1}}));
  // Pass 2: closed land within two blocks of own blocks, column order, each
  // block once; column 0 and row 0 only with GA17.
  m.own = {{1, 1}, {3, 0}};
  EXPECT_EQ(blocks_of(pl::places_pass2(m, false)), (std::vector<XY>{{1, 2}, {3, 2}}));
  EXPECT_EQ(blocks_of(pl::places_pass2(m, true)), (std::vector<XY>{{0, 2}, {1, 2}, {3, 2}}));
  // An empty map: nothing, no draws.
  Fake none;
  EXPECT_TRUE(pl::places_pass1(none, 0).empty());
  EXPECT_TRUE(pl::places_pass2(none, true).empty());
  EXPECT_TRUE(m.asked.empty());
}

TEST(PlaceScans, HeadquartersPasses) {
  Fake m;
  m.w = 25;
  m.h = 13;
  const pl::ScanFacts base{false, 0, 2, 0};
  m.centre(20, 3, base);   // 20 blocks off in x, 3 in y: near
  m.centre(20, 12, base);  // far in both
  m.centre(1, 1, base);
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> near = {{2, 2}};
  EXPECT_EQ(blocks_of(pl::hq_places_pass1(m, 0, near)), (std::vector<XY>{{1, 1}, {20, 3}}));
  // Pass 2: the own block (14, 10) is far from N (block (22, 0)) and marks
  // its neighbourhood first (column order); (16, 10), reached again from the
  // near own block (17, 10), is not taken then.
  Fake two;
  two.w = 25;
  two.h = 13;
  two.own = {{14, 10}, {17, 10}};
  two.centre(16, 10, land(15, true));
  two.centre(18, 11, land(15, true));
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> n2 = {{112, 2}};
  EXPECT_EQ(blocks_of(pl::hq_places_pass2(two, false, n2)), (std::vector<XY>{{18, 11}}));
  two.own.erase({14, 10});
  EXPECT_EQ(blocks_of(pl::hq_places_pass2(two, false, n2)), (std::vector<XY>{{16, 10}, {18, 11}}));
}

// Legal type 5 hosts illegal type 2; type 6 hosts nothing.
sim::ai::econ::Econ econ_5_hosts_2() {
  sim::ai::econ::Econ e;
  e.suit_rows.resize(7);
  e.suit_rows[5][2] = 1;
  return e;
}

TEST(PlaceGrading, RingTilesAndDraws) {
  const auto econ = econ_5_hosts_2();
  // Ring tiles of block (1, 1): (6, 6), (6, 7), (6, 8), (7, 6), (7, 8), (8, 6), (8, 7), (8, 8).
  struct Row {
    const char* name;
    std::vector<std::pair<XY, pl::ScanFacts>> ring;
    std::uint8_t gang;
    std::uint8_t grade;
    XY spot;
    std::size_t asked;
  };
  const pl::ScanFacts own_land{false, 0, 1, 0}, other_land{false, 2, 1, 0};
  const pl::ScanFacts own_fit{false, 0, 3, 5}, fit_of_2{false, 2, 3, 5}, fit_of_5{false, 5, 3, 5},
      free_fit{false, 15, 3, 5}, closed_unfit{true, 15, 3, 6}, open_unfit{false, 15, 3, 6};
  const pl::ScanFacts illegal{false, 0, 2, 0};
  const std::vector<Row> rows = {
      {"own land", {{{6, 7}, own_land}}, 0, 3, {6, 7}, 1},
      {"another gang's land still asks", {{{6, 7}, other_land}}, 0, 0, {0, 0}, 1},
      {"own business that fits", {{{6, 7}, closed_unfit}, {{8, 8}, own_fit}}, 0, 4, {8, 8}, 2},
      {"a fitting business of gang 2", {{{7, 6}, fit_of_2}}, 0, 0, {0, 0}, 1},
      {"a fitting business of gang 5", {{{7, 6}, fit_of_5}}, 0, 1, {7, 6}, 1},
      {"closed, not fitting", {{{7, 8}, closed_unfit}}, 0, 2, {7, 8}, 1},
      {"open, not fitting", {{{7, 8}, open_unfit}}, 0, 0, {0, 0}, 1},
      {"equal highest grades: the first", {{{6, 6}, free_fit}, {{8, 6}, free_fit}}, 0, 1, {6, 6}, 2},
      {"other kinds never ask", {{{6, 6}, illegal}}, 0, 0, {0, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fake m;
    m.w = m.h = 3;
    for (const auto& [xy, f] : row.ring) {
      m.tiles[xy] = f;
      m.reach.insert(xy);
    }
    std::vector<pl::Place> places{{pl::pack(7, 7), 0, 0}};
    pl::filter_places_scan(m, econ, row.gang, places, 2);
    EXPECT_EQ(places[0].grade, row.grade);
    EXPECT_EQ(places[0].spot, row.grade ? pl::pack(row.spot.first, row.spot.second) : 0u);
    EXPECT_EQ(m.asked.size(), row.asked);
    GameRng want{77};
    for (std::size_t i = 0; i < row.asked; ++i) (void)want.next();
    EXPECT_EQ(m.rng.state, want.state);
  }
}

TEST(PlaceGrading, NeverLowersAcrossTypes) {
  const auto econ = econ_5_hosts_2();
  Fake m;
  m.tiles[{6, 7}] = {false, 0, 3, 5};
  m.reach.insert({6, 7});
  std::vector<pl::Place> places{{pl::pack(7, 7), 0, 0}};
  pl::filter_places_scan(m, econ, 0, places, 2);
  EXPECT_EQ(places[0].grade, 4);
  pl::filter_places_scan(m, econ, 0, places, 3);  // type 3 fits nowhere
  EXPECT_EQ(places[0].grade, 4);
  EXPECT_EQ(places[0].spot, pl::pack(6, 7));
  // A tile the street does not reach grades nothing.
  m.reach.clear();
  std::vector<pl::Place> again{{pl::pack(7, 7), 0, 0}};
  pl::filter_places_scan(m, econ, 0, again, 2);
  EXPECT_EQ(again[0].grade, 0);
}

// The world's view on the small city (4 x 4 blocks; inner tiles kind 1).
TEST(WorldScanView, TilesThroughTheirAnchor) {
  ai_fx::Gangs f;
  auto& g = f.gang();
  g.grid_b = ai_fx::tiles(4, 4, {{1, 2}});
  // A kind-3 part tile at (11, 6) whose anchor is (12, 7): a business of type 9.
  auto* b = f.w.game.city.blocks.get_mut(1 * 4 + 2);
  auto& anchor = b->tiles[2 * 5 + 2];
  anchor.kind = 3;
  anchor.a = -1;
  anchor.body = *formats::save::city::body_for(3, -1, 0);
  std::get<formats::save::city::body::Kind3>(anchor.body).k3.business = 9;
  std::get<formats::save::city::body::Kind3>(anchor.body).building.bits_28 = 0x10;
  auto& part = b->tiles[1 * 5 + 1];
  part.kind = 3;
  part.a = 2;
  part.b = 2;
  part.body = *formats::save::city::body_for(3, 2, 2);
  sim::world::TileLink link;
  link.block = 6;
  link.tile = 12;
  link.controller = sim::world::object::To{f.rival2};
  f.w.tile_links.push_link(link);
  pl::WorldScan scan(f.w, 0);
  EXPECT_EQ(scan.kind(11, 6), 3);
  EXPECT_EQ(scan.business(11, 6), 9);
  EXPECT_TRUE(scan.closed(11, 6));
  EXPECT_EQ(scan.ctrl_gang_at(11, 6), (std::pair<bool, std::uint8_t>{true, 2}));
  EXPECT_TRUE(scan.ctrl(11, 6, 2));
  EXPECT_EQ(scan.ctrl_gang_at(0, 0), (std::pair<bool, std::uint8_t>{false, 15}));  // a street
  EXPECT_EQ(scan.kind(-1, 3), 0);
  EXPECT_EQ(scan.kind(20, 3), 0);
  EXPECT_TRUE(scan.ours(1, 2));
  EXPECT_FALSE(scan.ours(2, 1));
  EXPECT_FALSE(scan.ours(9, 9));
  EXPECT_EQ(pl::ctrl_gang(f.w, sim::world::object::To{f.ids.gang}), 0);
  EXPECT_EQ(pl::ctrl_gang(f.w, {}), 15);
  // The block's facts name the linked object with its stamp.
  const auto facts = scan.block_facts(pl::pack(12, 7), 5);
  EXPECT_EQ(facts.block_stamp, 5u);
  ASSERT_TRUE(facts.links[0]);  // (11, 6) through its anchor
  EXPECT_EQ(facts.links[0]->object, f.rival2);
  EXPECT_EQ(facts.links[0]->stamp, f.w.objects.stamp(f.rival2));
  EXPECT_FALSE(facts.links[1]);
}

TEST(FactCacheUse, OneChangedBlockRefreshesOneEntry) {
  ai_fx::Gangs f;
  pl::FactsReset reset;
  std::vector<pl::Place> places{{pl::pack(2, 2), 0, 0}, {pl::pack(7, 2), 0, 0}};
  pl::filter_places(f.w, 0, places, 2);
  auto& c = pl::facts();
  ASSERT_TRUE(c);
  ASSERT_EQ(c->entries.size(), 2u);
  // Mark both kept entries; a change of block 1 refreshes only its own.
  for (auto& [b, e] : c->entries) e.facts[7].business = 99;
  f.w.game.city.blocks.get_mut(1)->tiles[6].kind = 2;
  pl::filter_places(f.w, 0, places, 2);
  EXPECT_EQ(c->entries.at(0).facts[7].business, 99);
  EXPECT_EQ(c->entries.at(1).facts[7].business, 0);
  EXPECT_EQ(c->entries.at(1).facts[0].kind, 2);
  // A write to a linked object refreshes the entry that names it.
  sim::world::TileLink link;
  link.block = 0;
  link.tile = 6;
  link.controller = sim::world::object::To{f.rival1};
  f.w.tile_links.push_link(link);
  pl::filter_places(f.w, 0, places, 2);  // a new link map: a new cache
  ASSERT_TRUE(c->entries.at(0).links[0]);
  for (auto& [b, e] : c->entries) e.facts[7].business = 99;
  (void)f.w.obj_mut(f.rival1);
  pl::filter_places(f.w, 0, places, 2);
  EXPECT_EQ(c->entries.at(0).facts[7].business, 0);
  EXPECT_EQ(c->entries.at(1).facts[7].business, 99);
}

// Both kept forms of the city's facts against a planted difference: an entry
// of the places' cache written over, and a tile the intelligence's kept
// blocks were not told of (written past the blocks' stamps). The self-check
// reads the tiles afresh and stops.
TEST(FactCacheDeathTest, TheSelfCheckStopsOnKeptFactsThatDifferFromTheTiles) {
  namespace gi = sim::ai::gang_intel;
  const sim::core::EnvCell::Force verify(pl::FACTS_VERIFY, true);
  struct Case {
    const char* name;
    std::function<void(sim::world::World&)> use;    // fills the kept form
    std::function<void(sim::world::World&)> plant;  // makes it differ from the tiles
    const char* message;
  };
  const std::vector<pl::Place> places{{pl::pack(2, 2), 0, 0}, {pl::pack(7, 2), 0, 0}};
  const auto filter = [&](sim::world::World& w) {
    auto copy = places;
    pl::filter_places(w, 0, copy, 2);
  };
  const Case cases[] = {
      {"a places entry", filter,
       [](sim::world::World&) { pl::facts()->entries.at(1).facts[0].kind = 2; },
       "QZ_FACTS_VERIFY: kept facts of block 1 differ"},
      {"an intelligence block", [](sim::world::World& w) { gi::WorldIntel(w).index_links(); },
       [](sim::world::World& w) {
         const_cast<formats::save::city::Tile&>(w.game.city.blocks[6].tiles[12]).kind = 2;
       },
       "QZ_FACTS_VERIFY: kept intelligence facts of block 6 differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ai_fx::Gangs f;
    pl::FactsReset reset;
    c.use(f.w);
    c.plant(f.w);
    EXPECT_DEATH(c.use(f.w), c.message);
  }
}

}  // namespace
