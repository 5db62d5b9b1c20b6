/*
 * Checks the searches for patrol points, start positions and spots near a business by running
 * their fast forms beside plain loops. A fast form must give the same point and leave the
 * generator with the same state and draw count, since one draw more or less would shift later
 * random choices. Maps and bit grids are built by hand to reach the edges: no eligible block,
 * grids of another size than the map, centres off the map. Other tests force the built-in
 * self-checks on, plant differences that must stop the process, and cover the choice to drive.
 */
#include "sim/law/patrol/points.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/map/path/network.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"

namespace {

namespace pt = sim::law::patrol::point;
using formats::save::objects::BitGrid;
using formats::save::objects::GridBytes;
using sim::core::rng::GameRng;
using sim::world::Pos;
using sim::world::map::Map;

// A map of w x h blocks; every third tile (by x + y) is a walkable street
// whose pavement is only the quarter of small offsets.
Map street_map(std::int32_t w, std::int32_t h) {
  Map m;
  m.width = w;
  m.height = h;
  // A block is 5 x 5 tiles, so 4 x 4 blocks make 400 tiles in rows of 20. The tests below rely on
  // this when they index a tile as x + y * 20.
  m.tiles.resize(static_cast<std::size_t>(25 * w * h));
  for (std::int32_t y = 0; y < 5 * h; ++y)
    for (std::int32_t x = 0; x < 5 * w; ++x) {
      auto& t = m.tiles[static_cast<std::size_t>(x + y * 5 * w)];
      t.kind = (x + y) % 3 == 0 ? 0 : 5;
      t.flags28 = (x + y) % 3 == 0 ? 1 : 0;
    }
  m.pavement = {1, 0, 0, 0};
  return m;
}

BitGrid grid(std::uint32_t w, std::uint32_t h, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& set,
             bool full = false) {
  std::vector<std::uint8_t> bytes((w * h + 7) / 8, full ? 0xFF : 0);
  for (auto [x, y] : set) {
    // Cells are numbered row by row without padding, and the highest bit of a byte comes first. In
    // a grid 40 wide, cell (1, 1) is number 41: byte 5, mask 0x80 >> 1 = 0x40. Nothing checks the
    // range, so a cell must lie inside the grid.
    const std::uint32_t n = x + w * y;
    bytes[n / 8] |= static_cast<std::uint8_t>(0x80 >> (n % 8));
  }
  return BitGrid{w, h, GridBytes(std::move(bytes))};
}

TEST(PatrolPoints, JumpAheadEqualsSteppingTheGenerator) {
  GameRng stepped{12345};
  for (std::uint32_t n = 0; n <= 1000; ++n) {
    GameRng jumped{12345};
    pt::advance(jumped, n);
    // Compared before the step below, when the stepped generator has made exactly n steps; n = 0
    // thus checks that a jump of nothing changes nothing.
    ASSERT_EQ(jumped.state, stepped.state) << n;
    stepped.next();
  }
  // A jump is a multiplier and an increment that stand for n steps at once. No steps give the
  // identity (1, 0), and one step gives the generator's own two constants.
  EXPECT_EQ(pt::jump(0), (pt::Jump{1, 0}));
  EXPECT_EQ(pt::jump(1), (pt::Jump{214013, 2531011}));
}

TEST(PatrolPoints, FastPickEqualsThePlainLoopOverRandomGrids) {
  std::mt19937 gen(7);
  // The modulo table holds bytes, so remainders fit up to a width of 256. The widths 257 and 300
  // lie past that and 1 and 40 below it.
  for (const std::int32_t width : {1, 40, 257, 300}) {
    const std::int32_t height = width > 100 ? 2 : 32;
    const Map map = street_map(width, height);
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // The engine's seed is fixed, so a failure comes back with the same block on the next run.
    const std::uint32_t bx = gen() % w, by = gen() % h;
    struct Grid {
      const char* name;
      BitGrid g;
    };
    // In the grid wider than the map, cell (w + 1, 0) is set but can't be hit, as columns are
    // drawn modulo the map's width. The grid without bytes has a size but no data to read.
    const Grid grids[] = {
        {"empty", grid(w, h, {})},
        {"one block", grid(w, h, {{bx, by}})},
        {"full", grid(w, h, {}, true)},
        {"smaller than the map", grid(std::max(1u, w / 2), std::max(1u, h / 2), {{0, 0}})},
        {"no bytes", BitGrid{w, h, GridBytes()}},
        {"the last block", grid(w, h, {{w - 1, h - 1}})},
        {"wider than the map", grid(w + 3, h, {{w + 1, 0}, {bx, by}})},
    };
    for (const auto& g : grids)
      for (const std::uint32_t tries : {0u, 1u, 3u, 16u, 17u, 21u, 100u, 5000u, 100000u})
        for (std::uint32_t seed = 0; seed < 6; ++seed) {
          // The multiplier spreads the small seeds over the 32-bit range, and the unsigned product
          // simply wraps. Both generators start as copies of one state.
          GameRng plain{seed * 2654435761u}, fast = plain;
          const auto a = pt::pick_point_plain(map, plain, g.g, tries);
          const auto b = pt::pick_point(map, fast, g.g, tries);
          const std::string at = base::cat(g.name, " width ", width, " tries ", tries, " seed ", seed);
          ASSERT_EQ(a, b) << at;
          ASSERT_EQ(plain.state, fast.state) << at;
          ASSERT_EQ(plain.drawn, fast.drawn) << at;
        }
  }
}

TEST(PatrolPoints, DrawsOfTheDefiningLoop) {
  const Map map = street_map(4, 4);
  struct Case {
    const char* name;
    BitGrid g;
    std::uint32_t tries;
    std::uint64_t draws;  // at least
    bool found;
  };
  // A try costs two draws, x and y, so 100000 misses cost 200000. With 0 tries one block is still
  // tried, which makes 2 draws.
  const Case cases[] = {
      {"no eligible block: two draws a try", grid(4, 4, {}), 100000, 200000, false},
      {"tries 0 makes one block try", grid(4, 4, {}), 0, 2, false},
  };
  for (const auto& c : cases) {
    GameRng rng{99};
    EXPECT_EQ(pt::pick_point(map, rng, c.g, c.tries).has_value(), c.found) << c.name;
    EXPECT_EQ(rng.drawn, c.draws) << c.name;
  }
  // A full grid hits on the first try; tries 0 still gets one point try.
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    GameRng rng{seed};
    const auto p = pt::pick_point(map, rng, grid(4, 4, {}, true), 0);
    EXPECT_TRUE(rng.drawn == 4 || rng.drawn == 6) << seed;  // two block draws, two point draws, maybe pavement
    // Six draws must come with a point. With four, a point is accepted only if its tile is
    // pavement at offsets 48, 48. The test of p stands first so that an empty result isn't
    // dereferenced.
    EXPECT_EQ(p.has_value(), rng.drawn == 6 || (p && map.on_pavement(p->x, p->y, 48, 48))) << seed;
  }
  // A map of no blocks draws nothing.
  GameRng rng{5};
  // Columns are drawn modulo the map's width, so a map of no blocks has to be turned away before
  // the first draw.
  EXPECT_EQ(pt::pick_point(Map{}, rng, grid(1, 1, {}, true), 100), std::nullopt);
  EXPECT_EQ(pt::pick_point_plain(Map{}, rng, grid(1, 1, {}, true), 100), std::nullopt);
  EXPECT_EQ(rng.drawn, 0u);
}

// The defining loop: block tries of two draws each, then tile tries of two
// draws each in the block found, until a tile on the street network.
std::optional<Pos> defining_pick(const Map& map, GameRng& rng, const BitGrid& g, std::uint32_t tries) {
  // One count serves both loops, so tile tries get what the block tries leave. With 32 tries and
  // the block found on the fifth, at most 27 tile tries follow. With 0, one block try and one tile
  // try are still made.
  std::uint32_t n = 0;
  std::optional<std::pair<std::int32_t, std::int32_t>> block;
  while (n < std::max(tries, 1u)) {
    // Two statements, not two arguments of one call, fix the order of the draws: x first, then y.
    const std::int32_t x = static_cast<std::int32_t>(rng.next()) % map.width;
    const std::int32_t y = static_cast<std::int32_t>(rng.next()) % map.height;
    ++n;
    if (pt::cell(g, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) {
      block.emplace(x, y);
      break;
    }
  }
  if (!block) return std::nullopt;
  do {
    const std::int32_t tx = sim::world::block_start(block->first) + static_cast<std::int32_t>(rng.next() % 5);
    const std::int32_t ty = sim::world::block_start(block->second) + static_cast<std::int32_t>(rng.next() % 5);
    if (sim::map::path::on_network(map, tx, ty)) {
      Pos p = Pos::centre(tx, ty);
      // This may draw as well, so it runs only for an accepted tile; a call for a rejected one
      // would shift the sequence.
      sim::map::path::pavement_sub(map, rng, p);
      return p;
    }
    ++n;
  } while (n < tries);
  return std::nullopt;
}

// The tile tries give the defining loop's point and draws whether the block
// has many street tiles, one or none.
TEST(PatrolPoints, TileTriesEqualTheDefiningLoop) {
  Map none = street_map(4, 4), one = street_map(4, 4);
  for (auto& t : none.tiles) t.flags28 = 0;
  // Index 8 + 7 * 20 = 148 is in block (1, 1), the one block the grid below sets, so the search
  // can reach the single street tile.
  for (std::size_t i = 0; i < one.tiles.size(); ++i) one.tiles[i].flags28 = i == 8 + 7 * 20 ? 1 : 0;  // tile (8, 7)
  const struct {
    const char* name;
    // The unnamed map in the list below is bound to this reference. Brace initialisation of the
    // array keeps that temporary alive as long as maps itself.
    const Map& map;
  } maps[] = {{"every third tile", street_map(4, 4)}, {"no street tile", none}, {"one street tile", one}};
  for (const auto& m : maps)
    for (const std::uint32_t tries : {0u, 1u, 2u, 31u, 32u, 33u, 34u, 40u, 1000u, 100000u})
      for (std::uint32_t seed = 0; seed < 8; ++seed) {
        const BitGrid g = grid(4, 4, {{1, 1}});
        GameRng a{seed * 2654435761u + 1}, b = a;
        const auto want = defining_pick(m.map, a, g, tries);
        const auto got = pt::pick_point_plain(m.map, b, g, tries);
        const std::string at = base::cat(m.name, " tries ", tries, " seed ", seed);
        ASSERT_EQ(want, got) << at;
        ASSERT_EQ(a.state, b.state) << at;
        ASSERT_EQ(a.drawn, b.drawn) << at;
      }
}

TEST(PatrolPoints, SelfCheckAgreesOnEveryPath) {
  // Forced on before the searches, so that each pick is also run as the plain loop. There is no
  // expectation because a difference ends the process, which the death test below relies on.
  sim::core::EnvCell::Force on(pt::PICK_VERIFY, true);
  for (const std::int32_t width : {40, 300}) {
    const Map map = street_map(width, 2);
    GameRng rng{3};
    pt::pick_point(map, rng, grid(static_cast<std::uint32_t>(width), 2, {{1, 1}}), 100000);
    pt::pick_point(map, rng, grid(static_cast<std::uint32_t>(width), 2, {}), 1000);
  }
}

TEST(PatrolPoints, ModuloTableHoldsEveryRemainder) {
  for (const std::uint32_t m : {1u, 7u, 40u, 256u}) {
    const auto& t = pt::mod_table(m);
    ASSERT_EQ(t.size(), pt::MOD_ENTRIES);
    // 97 shares no factor with 7, 40 or 256, so the samples move through differing remainders of
    // each. 256 is the largest modulus whose remainders fit a byte.
    for (std::uint32_t v = 0; v < pt::MOD_ENTRIES; v += 97) ASSERT_EQ(t[v], v % m) << m << " " << v;
  }
}

TEST(PatrolPoints, StartPosAndNearBusiness) {
  Map map = street_map(4, 4);
  // A legal business of two tiles at (7, 7) and its part (8, 7).
  map.tiles[7 + 7 * 20].kind = 3;
  map.tiles[8 + 7 * 20].kind = 12;
  map.tiles[8 + 7 * 20].anchor = sim::world::map::TilePos{7, 7};
  GameRng rng{1};
  // No tries, a grid without columns and a business search of no tries all have to return before
  // the first draw, which the count of 0 below proves.
  EXPECT_EQ(pt::start_pos(map, rng, grid(4, 4, {}, true), 0), std::nullopt);
  EXPECT_EQ(pt::start_pos(map, rng, BitGrid{0, 4, GridBytes()}, 10), std::nullopt);
  EXPECT_EQ(pt::near_business(map, rng, 7, 7, 0), std::nullopt);
  EXPECT_EQ(rng.drawn, 0u);
  // Radius 1 on the first try: the offsets are always 0, four draws.
  pt::near_business(map, rng, 0, 0, 1);
  EXPECT_EQ(rng.drawn, 4u);
  // Thirteen tries, four draws each, reach radius 2 only: never further
  // than one tile away.
  GameRng thirteen{8};
  // A fresh street map has no business, so nothing can end the search early and all 13 * 4 = 52
  // draws are made.
  pt::near_business(street_map(4, 4), thirteen, 7, 8, 13);
  EXPECT_EQ(thirteen.drawn, 52u);
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    GameRng r{seed};
    if (const auto p = pt::near_business(map, r, 7, 8, 13)) {
      EXPECT_LE(std::abs(p->y - 8), 1) << seed;
      // Both tiles of the business are in row 7, so a point found is the centre of a tile in that
      // row, one above the search's centre at row 8.
      EXPECT_EQ(*p, Pos::centre(p->x, 7)) << seed;
    }
  }
}

TEST(PatrolPoints, FastStartSearchEqualsThePlainLoop) {
  Map map = street_map(12, 6);
  // Makes every 29th tile a business unless it is a street, so that the street pattern stays
  // whole.
  for (std::size_t i = 0; i < map.tiles.size(); i += 29)
    if (map.tiles[i].kind != 0) map.tiles[i].kind = 3;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> wide_cells = {{300, 1}, {7, 0}};
  struct Case {
    const char* name;
    BitGrid grid;
  };
  // The short grid has 2 of the 9 bytes that 72 cells need. Its 0x01 in the second byte is bit 15,
  // cell (3, 1), and a read past the end must not happen. In the 41-wide grids, (23, 1) is bit 23
  // + 41 = 64 and (5, 3) is bit 128.
  const Case cases[] = {{"empty grid", grid(12, 6, {})},
                        {"one cell", grid(12, 6, {{5, 3}})},
                        {"two columns", grid(12, 6, {{1, 0}, {1, 5}, {9, 2}})},
                        {"full grid", grid(12, 6, {}, true)},
                        {"grid wider than the column filter", grid(400, 2, wide_cells)},
                        {"grid shorter than its size", BitGrid{12, 6, GridBytes(std::vector<std::uint8_t>{0, 0x01})}},
                        // bits 64 and 128 open a word after empty ones; bit 1270 is in the last, short word
                        {"sparse grid", grid(41, 31, {{23, 1}, {5, 3}, {40, 30}})},
                        {"sparse grid, one cell past empty words", grid(41, 31, {{5, 3}})}};
  for (const auto& c : cases)
    for (const std::uint32_t tries : {1u, 3u, 16u, 17u, 1000u, 100000u})
      for (const std::uint32_t seed : {1u, 77u, 4096u}) {
        SCOPED_TRACE(base::cat(c.name, ", tries ", tries, ", seed ", seed));
        GameRng plain{seed}, fast{seed};
        const auto want = pt::start_pos_plain(map, plain, c.grid, tries);
        EXPECT_EQ(pt::start_pos(map, fast, c.grid, tries), want);
        EXPECT_EQ(fast.state, plain.state);
        EXPECT_EQ(fast.drawn, plain.drawn);
      }
  // The self-check runs both and agrees.
  sim::core::EnvCell::Force on(pt::PICK_VERIFY, true);
  GameRng rng{5};
  (void)pt::start_pos(map, rng, grid(12, 6, {{5, 3}}), 1000);
}

TEST(PatrolPoints, BusinessTilesCountASquareClippedToTheMap) {
  Map map = street_map(2, 2);  // 10 x 10 tiles
  map.tiles[0].kind = 3;
  map.tiles[9 + 4 * 10].kind = 3;
  const pt::BusinessTiles b(map);
  EXPECT_TRUE(b.any());
  EXPECT_TRUE(b.at(0, 0));
  EXPECT_TRUE(b.at(9, 4));
  // Each coordinate needs its own check: as a bare index, (10, 4) would be tile 50, which is (0,
  // 5) in the next row.
  for (const auto& [x, y] : {std::pair{1, 0}, {10, 4}, {-1, 0}, {0, -1}, {9, 10}, {-32768, 32767}})
    EXPECT_FALSE(b.at(x, y)) << x << ", " << y;
  struct Case {
    std::int64_t x, y, half;
    bool none;
  };
  // The square reaches half tiles each way, edges included. From (5, 5), half 3 covers columns 2
  // to 8 and meets neither business, while half 4 covers 1 to 9 and rows 1 to 9 and so takes in
  // (9, 4). Centres off the map count too: from (-3, -3), half 3 just reaches (0, 0).
  const Case cases[] = {{0, 0, 0, false}, {1, 1, 0, true},   {1, 1, 1, false}, {5, 5, 3, true},
                        {5, 5, 4, false}, {9, 9, 5, false},  {9, 9, 4, true},  {-3, -3, 2, true},
                        {-3, -3, 3, false}, {20, 4, 10, true}, {20, 4, 11, false}, {4, 200, 1000, false}};
  for (const auto& c : cases) EXPECT_EQ(b.none_near(c.x, c.y, c.half), c.none) << c.x << ", " << c.y << " +-" << c.half;
  // The map is a temporary gone after this statement, so the object has to hold what it needs
  // itself.
  const pt::BusinessTiles empty(street_map(2, 2));
  EXPECT_FALSE(empty.any());
  EXPECT_TRUE(empty.none_near(5, 5, 100));
}

TEST(PatrolPoints, FastBusinessSearchEqualsThePlainLoop) {
  Map none = street_map(4, 4);
  Map far = street_map(4, 4);
  far.tiles[18 + 18 * 20].kind = 3;  // far from the search's centre
  Map part = street_map(4, 4);       // a part whose anchor is the business
  part.tiles[1 + 1 * 20].kind = 3;
  part.tiles[2 + 1 * 20].kind = 12;
  part.tiles[2 + 1 * 20].anchor = sim::world::map::TilePos{1, 1};
  // Businesses with doors scattered over a wider map, some reached
  // through a part whose anchor is the business.
  Map many = street_map(12, 6);
  many.doors = {{0, 0, 0, 0}, {1, 2, 3, 255}};
  for (std::size_t i = 0; i < many.tiles.size(); i += 37) {
    auto& t = many.tiles[i];
    // Streets are left alone here and in the neighbour's test below, so a business or part never
    // replaces a walkable tile.
    if (t.kind == 0) continue;
    t.kind = 3;
    t.building_type = static_cast<std::uint16_t>(i % 2);
    if (i + 1 < many.tiles.size() && many.tiles[i + 1].kind != 0) {
      many.tiles[i + 1].kind = 12;
      // The map is 12 * 5 = 60 tiles wide, so i % 60 and i / 60 are the column and row of the
      // business the part belongs to.
      many.tiles[i + 1].anchor = sim::world::map::TilePos{static_cast<std::uint16_t>(i % 60), static_cast<std::uint16_t>(i / 60)};
    }
  }
  struct Case {
    const char* name;
    const Map& map;
    std::int32_t cx, cy;
    bool wide = false;  // also with radii past 32767 and 65535
  };
  const Case cases[] = {{"no business", none, 2, 2},
                        {"no business, centre off the map", none, -50, 300},
                        {"far business", far, 2, 2, true},
                        {"far business, centre off the map", far, 60, -30},
                        {"business through its anchor", part, 15, 15},
                        {"many businesses", many, 30, 12, true},
                        {"many businesses, centre off the map", many, -40, 70},
                        {"many businesses, centre at the 16-bit edge", many, 32760, 12, true},
                        {"many businesses, centre below the 16-bit edge", many, -32760, 12, true}};
  // A cache that still answered for an earlier map would differ from the plain loop here, as the
  // cases switch between maps.
  pt::BusinessCache cache;  // kept over the maps and searches
  std::uint32_t found = 0;
  // Eight tries at a time where the processor can, and four.
  for (const bool narrow : {false, true})
  for (const auto& c : cases)
    for (const std::uint32_t tries : {0u, 1u, 48u, 49u, 50u, 61u, 62u, 1000u, 100000u, 800000u})
      for (const std::uint32_t seed : {1u, 77u, 4096u}) {
        // The longest search runs only for the wide cases, which keeps the plain loop's time down.
        if (tries == 800000u && !c.wide) continue;
        const sim::core::EnvCell::Force four(pt::NEAR_NARROW, narrow);
        SCOPED_TRACE(base::cat(c.name, ", tries ", tries, ", seed ", seed, narrow ? ", four at a time" : ""));
        // Three generators from one seed: the plain loop sets the answer, and the fast search has
        // to match it both without and with the cache.
        GameRng plain{seed}, fast{seed}, cached{seed};
        const auto want = pt::near_business_plain(c.map, plain, c.cx, c.cy, tries);
        EXPECT_EQ(pt::near_business(c.map, fast, c.cx, c.cy, tries), want);
        EXPECT_EQ(pt::near_business(c.map, cached, c.cx, c.cy, tries, &cache), want);
        for (const GameRng& r : {fast, cached}) {
          EXPECT_EQ(r.state, plain.state);
          EXPECT_EQ(r.drawn, plain.drawn);
        }
        found += want.has_value();
      }
  EXPECT_GT(found, 0u);  // some searches reach a door
  // The self-check runs both and agrees.
  sim::core::EnvCell::Force on(pt::NEAR_VERIFY, true);
  GameRng rng{5};
  EXPECT_EQ(pt::near_business(none, rng, 2, 2, 1200000), std::nullopt);
  // No business can end the search, so all 1200000 tries are made at four draws each.
  EXPECT_EQ(rng.drawn, 4800000u);
}

// Each search's self-check against a planted difference from its plain
// loop: the kept modulo table written over, so that the block search past
// its first 16 tries reads other columns; and a business search's answer
// given to its check with the generator one draw further on.
TEST(PatrolPointsDeathTest, TheSelfChecksStopOnADifferenceFromThePlainLoop) {
  const sim::core::EnvCell::Force pick(pt::PICK_VERIFY, true);
  const sim::core::EnvCell::Force near(pt::NEAR_VERIFY, true);
  const Map map = street_map(40, 2);
  const BitGrid one = grid(40, 2, {{1, 1}});
  GameRng missing{1};  // a generator whose first 16 block tries miss the grid's one cell
  // The search advances probe, a copy, while missing keeps the starting state. The state is raised
  // by one until 16 tries in a row miss, so that the pick below must go on to the part that reads
  // the modulo table.
  for (GameRng probe = missing; pt::block_tries(probe, 40, 2, one, 16).found; probe = missing) ++missing.state;
  const Map none = street_map(4, 4);  // no business
  // The generator before is kept at the search's start, while after runs through it and then draws
  // once more; the check gets both and must notice the extra draw.
  GameRng before{5}, after{5};
  const auto found = pt::near_business(none, after, 2, 2, 100);
  (void)after.next();
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* message;
  };
  const Case cases[] = {
      {"the block search's modulo table",
       [&] {
         // Writes into the table shared by later searches. It is done inside the closure because a
         // death test runs its statement in a child process, so this process keeps its table
         // intact.
         auto& mods = const_cast<std::vector<std::uint8_t>&>(pt::mod_table(40));
         // With remainder 39 everywhere the table can't lead to the grid's cell in column 1, while
         // the plain loop still finds it.
         std::fill(mods.begin(), mods.end(), std::uint8_t{39});  // column 39 only
         GameRng rng = missing;
         (void)pt::pick_point(map, rng, one, 100000);
       },
       "QZ_PICK_VERIFY: grid 40x2, map 40x2, max 100000: plain found"},
      {"the business search's generator",
       [&] { pt::check_near(none, before, 2, 2, 100, found, after); },
       "QZ_NEAR_VERIFY: search around \\(2, 2\\) with 100 tries: plain none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is matched as a regular expression, which is why the brackets in the second one
    // are escaped.
    EXPECT_DEATH(c.run(), c.message);
  }
}

TEST(PatrolPoints, DrivesByDistanceAndTheRiver) {
  Map map = street_map(4, 4);
  // One entry for each block column, with bit 1 set for block row 1, which is tile rows 5 to 9.
  map.bands = {{1u << 1, 0}, {1u << 1, 0}, {1u << 1, 0}, {1u << 1, 0}};  // a river along block row 1
  // The street pattern already gives this tile kind 5, as (2 + 2) % 3 is 1; setting it here keeps
  // the last two cases from hanging on that pattern.
  map.tiles[2 + 2 * 20].kind = 5;
  struct Case {
    const char* name;
    Pos from;
    std::optional<Pos> car;
    Pos target;
    bool drives;
  };
  // The first case has the farthest target and still gives false, so without a car distance does
  // not count. The last two share car and target and differ only in the starting row, 9 against 6,
  // so that row alone decides them.
  const Case cases[] = {
      {"no car", Pos::centre(0, 0), std::nullopt, Pos::centre(19, 19), false},
      {"car far from the target", Pos::centre(0, 0), Pos::centre(0, 1), Pos::centre(0, 3), false},
      {"far target", Pos::centre(0, 2), Pos::centre(0, 2), Pos::centre(19, 4), true},
      {"near a building across the river", Pos::centre(2, 9), Pos::centre(19, 19), Pos::centre(2, 2), true},
      {"near a building on the river", Pos::centre(2, 6), Pos::centre(19, 19), Pos::centre(2, 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(pt::drives(map, c.from, c.car, c.target), c.drives) << c.name;
}

}  // namespace
