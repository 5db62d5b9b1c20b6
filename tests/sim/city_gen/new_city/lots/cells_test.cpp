// The cell operations: ground kinds and their looks, parts and the looks
// they find, pavements, the block-side streets and the pavement ring.
#include "sim/city_gen/new_city/lots/cells.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"

namespace {

using namespace lots_fx;
using lots::Look;

TEST(StreetTilesCells, SetKindOfStoresEdgeCodesAsTheirEdgePieces) {
  Tables t;
  t.assets.look_starts[0] = 7;  // the ground look base
  struct Case {
    std::uint32_t code;
    std::uint8_t stored;
  };
  for (const Case c : {Case{33, 1}, {34, 2}, {35, 3}, {36, 0}, {41, 41}, {4, 4}, {90, 90}}) {
    auto st = t.tiles(2, 1);
    st.pavement[1][3] = 5;
    st.buildings[1][3] = lots::BuildTile{};
    st.tile_looks[1][3] = Look{};
    lots::set_kind_of(st, 1, 3, c.code);
    EXPECT_EQ(st.kinds[1][3], c.stored) << c.code;
    EXPECT_EQ(st.street_looks[1][3], 7 + c.code);
    EXPECT_FALSE(st.pavement[1][3] || st.buildings[1][3] || st.tile_looks[1][3]);
    EXPECT_EQ(st.last_set, (lots::BlockCell{1, 3}));
  }
}

TEST(StreetTilesCells, KindGivesTheLookToTheLastSetCellOnce) {
  Tables t;
  auto st = t.tiles(1, 1);
  GameRng rng{5};
  lots::set_kind_of(st, 0, 4, 2);
  lots::kind(st, rng, 2);
  ASSERT_TRUE(st.tile_looks[0][4]);
  EXPECT_EQ(st.tile_looks[0][4]->number, 2);
  // A second kind draws a look that no cell keeps.
  lots::kind(st, rng, 9);
  EXPECT_EQ(rng.drawn, 2 * LOOK);
  EXPECT_EQ(rng.state, after(5, 2 * LOOK).state);
  EXPECT_EQ(st.tile_looks[0][4]->number, 2);
  EXPECT_EQ(st.recent_looks.size(), 2u);
  EXPECT_EQ(st.recent_looks.back().number, 9);
}

TEST(StreetTilesCells, PutFindsTheNewestRememberedLookOfItsNumber) {
  Tables t;
  auto st = t.tiles(2, 1);
  GameRng rng{1};
  st.current_block = 1;
  const Look first = lots::look(st, rng, 3, 4);  // look 304
  for (int i = 0; i < 63; ++i) (void)lots::look(st, rng, 5, 1);
  st.kinds[1][8] = 3;
  st.overlay[1][8] = 1;
  st.pavement[1][8] = 3;
  st.kind7_tiles = {{1, 8}, {0, 8}, {1, 8}, {1, 9}};
  lots::put(st, 8, lots::BuildTile{0x800, 0, 0, 304, 3, 0, 0, 0, std::nullopt});
  EXPECT_EQ(st.tile_looks[1][8], first);
  EXPECT_FALSE(st.kinds[1][8] || st.overlay[1][8] || st.pavement[1][8]);
  EXPECT_EQ(st.kind7_tiles, (std::vector<lots::BlockCell>{{0, 8}, {1, 9}}));
  // One more look pushes 304 out of the 64 remembered.
  (void)lots::look(st, rng, 5, 1);
  lots::put(st, 9, lots::BuildTile{0x800, 0, 0, 304, 3, 0, 0, 0, std::nullopt});
  EXPECT_FALSE(st.tile_looks[1][9]);
  EXPECT_EQ(st.recent_looks.size(), 64u);
}

TEST(StreetTilesCells, PaveByStoredKind) {
  Tables t;
  auto st = t.tiles(1, 1);
  for (auto [k, cls] : {std::pair<int, int>{0, 3}, {19, 3}, {20, 1}, {37, 11}, {38, 11}, {40, 15}, {41, 1}, {54, 3},
                        {55, 5}, {84, 17}, {85, 1}}) {
    st.kinds[0][6] = static_cast<std::uint8_t>(k);
    lots::pave(st, 6);
    EXPECT_EQ(st.pavement[0][6], cls) << k;
  }
  // A cell with a part and no ground kind keeps no pavement.
  lots::put(st, 7, lots::BuildTile{});
  lots::pave(st, 7);
  EXPECT_FALSE(st.pavement[0][7]);
}

TEST(StreetTilesCells, RingHandlesItsSidesInOrder) {
  Tables t;
  struct Case {
    std::uint32_t sides;
    std::uint64_t looks;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> kinds;  // (cell, stored kind) at the end
  };
  const std::vector<Case> cases = {
      // Bit 1 takes cell 20 first, so bit 8 makes it corner 4 and runs 21..24.
      {1 | 8, 10, {{0, 3}, {5, 3}, {10, 3}, {15, 3}, {20, 4}, {21, 0}, {22, 0}, {23, 0}, {24, 0}}},
      {4 | 2, 10, {{24, 2}, {19, 2}, {14, 2}, {9, 2}, {4, 6}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {0x10 | 0x20 | 0x40 | 0x80, 4, {{0, 17}, {20, 16}, {24, 19}, {4, 18}}},
  };
  for (const Case& c : cases) {
    auto st = t.tiles(1, 1);
    lots::Used used{};
    GameRng rng{3};
    lots::ring(st, used, rng, c.sides);
    EXPECT_EQ(rng.drawn, c.looks * LOOK) << c.sides;
    for (const auto& [cell, k] : c.kinds) {
      EXPECT_EQ(st.kinds[0][cell], k) << c.sides << " cell " << cell;
      EXPECT_TRUE(used[cell]);
    }
    EXPECT_EQ(kind_cells(st, 0).size(), c.kinds.size());
  }
}

TEST(StreetTilesCells, PavementRingLaysOnlyFreeBorderCells) {
  Tables t;
  auto st = t.tiles(1, 1);
  lots::Used used{};
  used[9] = used[20] = true;
  GameRng rng{8};
  lots::pavement_ring(st, used, rng);
  EXPECT_EQ(rng.drawn, 14 * LOOK);
  EXPECT_FALSE(st.kinds[0][9] || st.kinds[0][20]);
  EXPECT_EQ(st.kinds[0][5], 3);
  EXPECT_EQ(st.kinds[0][1], 1);
  EXPECT_EQ(st.kinds[0][21], 0);
  EXPECT_EQ(st.kinds[0][14], 2);
  EXPECT_EQ(st.kinds[0][0], 5);
  EXPECT_EQ(st.kinds[0][4], 6);
  EXPECT_EQ(st.kinds[0][24], 7);
  // Its looks come in the order 5, 9, 1, 21, 10, ...: 5 drew first.
  EXPECT_EQ(st.recent_looks.front().number, 3);
  // Once the border is taken it draws nothing.
  GameRng again{8};
  lots::pavement_ring(st, used, again);
  EXPECT_EQ(again.drawn, 0u);
}

TEST(StreetTilesCells, RailCrossingPieces) {
  Tables t;
  auto st = t.tiles(1, 1);
  lots::rail_crossing_pieces(st, 10);
  const auto& f = st.furniture[0][10];
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], (lots::Furn{static_cast<std::int32_t>(0x80000100u), 24, 3, 0, 95}));
  EXPECT_EQ(f[1], (lots::Furn{static_cast<std::int32_t>(0x80000001u), 24, 3, 95, 95}));
}

// Look tables with variant items for the copies: look 0 has no options,
// looks 1 and 2 each the option of sequence 0 (3 middle words, 2 extra
// words, 1 closing word).
Tables variant_tables() {
  auto a = plain_assets(2);
  a.look_records[1].choices = {0};
  a.look_records[2].choices = {0, 0};
  a.look_sequences.resize(1);
  a.look_sequences[0].lists = {{{500, 501, 502}, {600, 601}, {700}}};
  return Tables{std::move(a)};
}

TEST(StreetTilesCells, LookCopyContinuesTheSourcesFrames) {
  const Tables t = variant_tables();
  const Look src{{90, 91, 92, 93}, {0, 2, 4, 6}, 1, 0, 0};
  struct Case {
    const char* what;
    std::uint32_t cls;
    std::int32_t kind;
    std::uint8_t mode;
    const Look* source;
    std::uint64_t draws;
    std::vector<std::uint16_t> words;
    std::vector<std::uint8_t> steps;
  };
  const Look five{{90, 91, 92, 93, 94}, {}, 1, 0, 0};
  const Look short_src{{90, 91}, {}, 1, 0, 0};
  const std::vector<Case> cases = {
      // No source: a fresh look (mode draw, two colours, item, 2 middles, closing).
      {"fresh", 0, 1, 2, nullptr, 7, {1, 502, 501, 700}, {0, 2, 4, 6}},
      {"short source", 0, 1, 0, &short_src, 6, {1, 501, 502, 700}, {0, 2, 4, 6}},
      // Out of the tables: the empty look after the mode draw only.
      {"no record", 1, 150, 2, &src, 1, {}, {}},
      {"no options", 0, 0, 0, &src, 2, {0}, {0}},
      {"mode 0", 0, 1, 0, &src, 3, {1, 91, 92, 93}, {0, 2, 4, 6}},
      // Mode 1 with alternative frames: one more draw picks one.
      {"mode 1", 0, 2, 1, &src, 4, {2, 91, 92, 601, 93}, {0, 2, 4, 6, 7}},
      // A source of count + 3 frames gives its own alternative.
      {"mode 1, five frames", 0, 2, 1, &five, 3, {2, 91, 92, 93, 94}, {0, 2, 4, 6, 7}},
  };
  for (const Case& c : cases) {
    auto st = t.tiles(1, 1);
    GameRng rng{0};
    const Look out = lots::look_copy(st, rng, c.cls, c.kind, 2, c.mode, c.source);
    EXPECT_EQ(rng.drawn, c.draws) << c.what;
    EXPECT_EQ(out.words, c.words) << c.what;
    EXPECT_EQ(out.steps, c.steps) << c.what;
    EXPECT_EQ(st.recent_looks.size(), c.words.empty() ? 0u : 1u) << c.what;
  }
}

}  // namespace
