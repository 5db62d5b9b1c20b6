/*
 * Runs the finishing passes over hand-built grids with fixed generator states. Blocks lie row by
 * row, so in a three-wide grid block 4 has 3 to its west and 1 to its north; a block's 25 tiles
 * run down its columns, so 0 to 4 are the west edge and 20 to 24 the east. Grids go through
 * rekind_at or finish_with, bare tiles through block_extras_with, and sinks log what is reported.
 * Where randomness matters, a second generator replays the expected draws, so one draw too many or
 * too few fails the test.
 */
#include "sim/city_gen/new_city/plan/finish.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/plan/plan_fx.hpp"

namespace {

using namespace plan_fx;
namespace finish = plan::finish;
using finish::Furn;
using finish::Grid;
using finish::Tiles;

// Tiles start without a value, which is not the same as holding 0: the passes report an empty tile
// but store no kind in it.
Grid grid(std::int32_t w, std::int32_t h) {
  Grid g;
  g.width = w, g.height = h;
  const auto n = static_cast<std::size_t>(w * h);
  g.kinds.assign(n, 0);
  g.looks.assign(n, 0);
  g.tiles.assign(n, Tiles{});
  return g;
}

// What the sinks saw: the looks' kinds, the tiles they belong to.
struct Seen {
  std::vector<std::int32_t> looks;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> tiles;
  std::vector<std::pair<std::uint8_t, Furn>> furniture;
  // The sinks capture this, so a Seen has to stay in place until the call that uses them returns.
  // They ignore the generator they are handed, so any draw counted belongs to the pass itself.
  finish::LookSink look() {
    return [this](GameRng&, std::int32_t k) { looks.push_back(k); };
  }
  finish::TileSink tile() {
    return [this](std::uint32_t b, std::uint8_t t) { tiles.emplace_back(b, t); };
  }
  finish::BlockFurnSink furn() {
    return [this](std::uint8_t t, const Furn& f) { furniture.emplace_back(t, f); };
  }
};

std::vector<std::uint8_t> values(const Tiles& t, std::initializer_list<int> at) {
  // 255 in an expected list means that the tile has no value.
  std::vector<std::uint8_t> out;
  for (const int i : at) out.push_back(t[static_cast<std::size_t>(i)].value_or(255));
  return out;
}

TEST(FinishingPasses, ACrossingJoinsItsNeighboursInBothPasses) {
  Grid g = grid(3, 3);
  g.kinds[4] = plan::kind::CROSSING;  // (1, 1)
  // The crossing's tiles need values to take a kind. One that nothing joins is still 0 at the end,
  // as tile 24 is.
  g.tiles[4].fill(0);
  auto& west = g.tiles[3];
  // Kind 0 becomes 20 and gives the crossing's tile 0 the kind 8; 4 becomes 11 and gives 12; 7
  // becomes 10 and gives 15. Kind 5 does not join, so it stays and the crossing's tile 3 is not
  // reported.
  west[20] = 0, west[21] = 4, west[22] = 7, west[23] = 5;  // tile 24 has no value
  g.tiles[5][0] = 9;
  auto& north = g.tiles[1];
  // Tile 9 already holds 20, so it is left alone and unreported while the crossing's tile 5 beside
  // it still gets look 10.
  north[4] = 2, north[9] = 20, north[14] = 6, north[19] = 15;
  auto& south = g.tiles[7];
  south[0] = 11, south[5] = 12, south[10] = 13, south[15] = 20, south[20] = 99;
  Seen seen;
  GameRng rng{1};
  const std::int32_t cols[] = {1}, rows[] = {1};
  // Block 4 lies on both lists. The column pass joins west and east before the row pass joins
  // north and south, so tile 0 is written twice: 8 from the west, then 10 from the north, which
  // stays.
  finish::rekind_at(rng, g, cols, rows, seen.look(), seen.tile());
  EXPECT_EQ(rng.drawn, 0u);
  EXPECT_EQ(seen.looks, (std::vector<std::int32_t>{20, 8, 11, 12, 10, 15, 20, 9,           // west, east
                                                   20, 10, 10, 9, 14, 8, 15,              // north
                                                   20, 11, 8, 12, 9, 13, 11}));           // south
  using T = std::pair<std::uint32_t, std::uint8_t>;
  EXPECT_EQ(seen.tiles, (std::vector<T>{{3, 20}, {4, 0}, {3, 21}, {4, 1}, {3, 22}, {4, 2}, {5, 0}, {4, 20},
                                        {1, 4}, {4, 0}, {4, 5}, {1, 14}, {4, 10}, {1, 19}, {4, 15},
                                        {7, 0}, {4, 4}, {7, 5}, {4, 9}, {7, 10}, {4, 14}, {4, 19}}));
  EXPECT_EQ(values(g.tiles[4], {0, 1, 2, 20, 5, 10, 15, 4, 9, 14, 19, 24}),
            (std::vector<std::uint8_t>{10, 12, 15, 9, 10, 14, 15, 11, 12, 13, 11, 0}));
  EXPECT_EQ(values(west, {20, 21, 22, 23, 24}), (std::vector<std::uint8_t>{20, 11, 10, 5, 255}));
  EXPECT_EQ(values(north, {4, 9, 14, 19}), (std::vector<std::uint8_t>{20, 20, 9, 8}));
  EXPECT_EQ(values(south, {0, 5, 10, 15, 20}), (std::vector<std::uint8_t>{20, 8, 9, 20, 99}));
}

TEST(FinishingPasses, AvenuesOnThePlansEdgeGetTheFixedEdgeTiles) {
  struct Case {
    std::uint32_t kind;
    bool column;
    std::vector<std::int32_t> looks;
    // Tiles in the order they are visited, one whole edge and then the opposite one: west then
    // east for a column, north then south for a row.
    std::vector<int> at;
    std::vector<std::uint8_t> tiles;
  } cases[] = {
      {plan::kind::AVENUE_V, true, {12, 8, 8, 8, 15, 13, 9, 9, 9, 14},
       {0, 1, 2, 3, 4, 20, 21, 22, 23, 24}, {12, 8, 8, 255, 255, 13, 9, 9, 255, 255}},
      {plan::kind::AVENUE_H, false, {14, 10, 10, 10, 15, 13, 11, 11, 11, 12},
       {0, 5, 10, 15, 20, 4, 9, 14, 19, 24}, {14, 10, 10, 255, 255, 13, 11, 11, 255, 255}},
  };
  for (const auto& c : cases) {
    // A lone block has no neighbour on any side, so the plan's edge alone decides the kinds.
    Grid g = grid(1, 1);
    g.kinds[0] = c.kind;
    // Only the first three tiles of each edge have values: the others still
    // get their looks and reports.
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u}) g.tiles[0][static_cast<std::size_t>(c.at[i])] = 0;
    Seen seen;
    GameRng rng{1};
    const std::int32_t zero[] = {0};
    finish::rekind_at(rng, g, c.column ? std::span<const std::int32_t>(zero) : std::span<const std::int32_t>(),
                      c.column ? std::span<const std::int32_t>() : std::span<const std::int32_t>(zero), seen.look(),
                      seen.tile());
    EXPECT_EQ(seen.looks, c.looks);
    EXPECT_EQ(seen.tiles.size(), 10u);
    std::vector<std::uint8_t> got;
    for (const int t : c.at) got.push_back(g.tiles[0][static_cast<std::size_t>(t)].value_or(255));
    EXPECT_EQ(got, c.tiles);
  }
}

// River kinds 20 and 40 on both sides give the same ends as the plan's edge. With 23 to the west
// the bridge's tile 0 becomes 8 instead of 12, and that neighbour's tiles 20 and 24 become 20 and
// 10; 24 and 22 mirror this at the other end. Beside kind 0 the four corner tiles stay as they
// were and only the middle three of each edge change.
TEST(FinishingPasses, BridgeEndsByTheirRiverNeighbours) {
  struct Case {
    std::uint32_t west, east;
    std::vector<std::uint8_t> own, west_tiles, east_tiles;
  } cases[] = {
      {20, 20, {12, 8, 8, 8, 15, 13, 9, 9, 9, 14}, {0, 0}, {0, 0}},
      {40, 40, {12, 8, 8, 8, 15, 13, 9, 9, 9, 14}, {0, 0}, {0, 0}},
      {23, 21, {8, 8, 8, 8, 15, 13, 9, 9, 9, 9}, {20, 10}, {11, 20}},
      {24, 22, {12, 8, 8, 8, 8, 9, 9, 9, 9, 14}, {11, 20}, {20, 10}},
      {0, 0, {0, 8, 8, 8, 0, 0, 9, 9, 9, 0}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    Grid g = grid(3, 1);
    g.kinds = {c.west, plan::kind::BRIDGE, c.east};
    for (auto& t : g.tiles) t.fill(0);
    Seen seen;
    GameRng rng{1};
    const std::int32_t one[] = {1};
    finish::rekind_at(rng, g, one, {}, seen.look(), seen.tile());
    EXPECT_EQ(values(g.tiles[1], {0, 1, 2, 3, 4, 20, 21, 22, 23, 24}), c.own) << c.west;
    EXPECT_EQ(values(g.tiles[0], {20, 24}), c.west_tiles) << c.west;
    EXPECT_EQ(values(g.tiles[2], {0, 4}), c.east_tiles) << c.east;
    // Neighbour tiles changed by the bridge are reported too, so looks and tile reports stay
    // paired one to one.
    EXPECT_EQ(seen.looks.size(), seen.tiles.size());
  }
}

// The other 24 tiles stay empty, so whatever furniture appears comes from this one tile.
Tiles one_tile(int at, std::uint8_t kind) {
  Tiles t{};
  t[static_cast<std::size_t>(at)] = kind;
  return t;
}

TEST(FinishingPasses, PiecesOfFurnitureByTileKind) {
  struct Case {
    std::uint32_t k;
    std::uint8_t v;
    int tile;
    std::uint8_t tile_kind;
    // Draws for the whole call, including the first one, which picks the side kind even where no
    // side piece is placed.
    std::uint64_t draws;
    std::int32_t value;  // -1: the second draw's value
    std::uint16_t furn;  // 0xFFFF: the side kind of the first draw
    std::uint8_t cls, across, down;
  } cases[] = {
      {34, 0, 6, 8, 1, 2, 0xFFFF, 1, 24, 48},    // side piece, row 1
      {34, 0, 6, 10, 1, 1, 0xFFFF, 1, 48, 24},   // side piece, column 1
      {34, 0, 5, 8, 1, 2, 0xFFFF, 1, 24, 48},    // row 0: only in an avenue block
      {34, 120, 0, 5, 2, 0, 0, 2, 60, 60},       // corner piece, look 102..152
      {34, 30, 0, 13, 2, 0, 29, 2, 60, 60},      // look up to 50
      {34, 220, 0, 6, 3, -1, 28, 2, 60, 36},     // look 204 or more: a value drawn
      {20, 0, 2, 0, 2, 2, 28, 2, 36, 48},        // river piece in a river block
      {20, 0, 2, 20, 1, 0, 37, 3, 84, 48},       // kind 20 in column 0, row 2 of a river block
  };
  for (const auto& c : cases) {
    Seen seen;
    GameRng rng{404};
    const auto extra = finish::block_extras_with(rng, c.k, c.v, 3, 10, one_tile(c.tile, c.tile_kind), {}, 40,
                                                 seen.look(), seen.furn());
    EXPECT_FALSE(extra);
    EXPECT_EQ(rng.drawn, c.draws) << int{c.tile_kind};
    EXPECT_EQ(rng.state, after(404, c.draws).state);
    // Replays the two draws the expected piece can depend on: an odd first draw gives side kind
    // 30, an even one 4, and the second is the value where the case says -1.
    GameRng r{404};
    const std::uint32_t first = r.next(), second = r.next();
    const Furn want{c.value < 0 ? static_cast<std::int32_t>(second) : c.value,
                    c.furn == 0xFFFF ? static_cast<std::uint16_t>(first & 1 ? 30 : 4) : c.furn, c.cls, c.across,
                    c.down};
    ASSERT_EQ(seen.furniture.size(), 1u) << int{c.tile_kind};
    EXPECT_EQ(seen.furniture[0].first, c.tile);
    EXPECT_EQ(seen.furniture[0].second, want) << int{c.tile_kind};
  }
}

TEST(FinishingPasses, AnEdgePostSearchOverEmptyTilesGivesUpAfter1000Tries) {
  // Block kind 4, no tile with a value: the search's gate draw is not 0.
  const std::uint32_t s = state_where([](GameRng& r) {
    // The first draw is the side kind; the second is the gate, and a multiple of 4 there would not
    // lead into the search.
    r.next();
    return (r.next() & 3) != 0;
  });
  Seen seen;
  GameRng rng{s};
  EXPECT_FALSE(finish::block_extras_with(rng, 4, 0, 3, 10, Tiles{}, {}, 40, seen.look(), seen.furn()));
  GameRng r{s};
  r.next(), r.next();
  for (int i = 0; i < 1000; ++i) {
    // Each try takes two draws for a tile, then keeps drawing as long as the low two bits are 0.
    // The loop body is empty because its condition does the drawing, so the total depends on the
    // state and has to be replayed.
    r.next(), r.next();
    while ((r.next() & 3) == 0) {
    }
  }
  EXPECT_EQ(rng.drawn, r.drawn);
  EXPECT_EQ(rng.state, r.state);
  EXPECT_TRUE(seen.furniture.empty());
}

TEST(FinishingPasses, AParkTileDrawnWithoutValueGivesNoExtraLook) {
  // Kind 25 skips the scan. Tile 12 is a park tile, tile 0 another kind.
  Tiles t{};
  t[12] = 54;
  t[0] = 7;
  // The first draw picks the column and the second the row, so 2 and 2 give tile 12.
  auto cell = [](std::uint32_t a, std::uint32_t b) { return (a % 5) * 5 + b % 5; };
  const std::uint32_t miss = state_where([&](GameRng& r) {
    r.next();
    // An even second draw ends the park branch before a tile is drawn, so the state needs an odd
    // one.
    if (r.next() % 2 == 0) return false;
    const std::uint32_t a = r.next(), b = r.next();
    const auto c = cell(a, b);
    // Tile 0 has a value of another kind, so it would not show the empty-tile case.
    return c != 12 && c != 0;
  });
  Seen seen;
  GameRng rng{miss};
  EXPECT_FALSE(finish::block_extras_with(rng, 25, 100, 3, 10, t, {}, 40, seen.look(), seen.furn()));
  // Side kind, gate, column and row: an empty tile is not drawn again.
  EXPECT_EQ(rng.drawn, 4u);
  EXPECT_TRUE(seen.looks.empty());

  const std::uint32_t hit = state_where([&](GameRng& r) {
    r.next();
    if (r.next() % 2 == 0) return false;
    const std::uint32_t a = r.next(), b = r.next();
    return cell(a, b) == 12;
  });
  Seen got;
  GameRng r2{hit};
  const auto extra = finish::block_extras_with(r2, 25, 100, 3, 10, t, {}, 40, got.look(), got.furn());
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->first, 12);
  EXPECT_TRUE(extra->second >= 48 && extra->second <= 52);
  EXPECT_EQ(got.looks, std::vector<std::int32_t>{extra->second});
  // A bridge makes the park draw but never looks for the tile.
  GameRng r3{hit};
  // Uses the state that found the park tile above, so the missing look is due to the block kind
  // alone.
  EXPECT_FALSE(finish::block_extras_with(r3, plan::kind::BRIDGE, 100, 3, 10, t, {}, 40, got.look(), got.furn()));
  EXPECT_EQ(r3.drawn, 2u);
}

// The column and row lists are empty, so no tile is rekinded. Block 0 has no tiles with values and
// yields no furniture, yet still takes its side-kind draw, which keeps the draws of later blocks
// in step.
TEST(FinishingPasses, FinishWithReportsEachBlocksFurnitureUnderItsIndex) {
  Grid g = grid(2, 1);
  g.kinds = {34, 34};
  g.tiles[1][6] = 8;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> where;
  GameRng rng{3};
  const auto out = finish::finish_with(rng, g, {}, {}, {}, [](GameRng&, std::int32_t) {},
                                       [&](std::uint32_t b, std::uint8_t t, const Furn&) { where.emplace_back(b, t); },
                                       [](std::uint32_t, std::uint8_t) {});
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(where, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{1, 6}}));
  EXPECT_EQ(rng.drawn, 2u);  // each block's side-kind draw
}

}  // namespace
