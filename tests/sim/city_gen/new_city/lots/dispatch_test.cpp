// The block dispatcher: which block types it handles under which plan
// codes, and the fixed patterns it lays itself.
#include "sim/city_gen/new_city/lots/dispatch.hpp"

#include <gtest/gtest.h>

#include <set>

#include "lots_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace lots_fx;

// Runs lots::apply on one block of a small fixture layer and checks what it returns, how many
// numbers it drew and what it left in the block's tables. Each test picks a block type, plan code
// and value, then reads the kinds, parts, overlays and supplies of that block. Draw counts are
// exact because each fixture look costs three draws, so a skipped or extra look shows at once. On
// the 3 by 3 layers, position (1, 1) is block 4, which has a neighbour on every side.
constexpr std::uint32_t ORDINARY = 58;

// Rows 0 to 9 business range (none admitted), industry 10 to 19, the
// municipal rows from 30 (slot 6), the shop row 40 (slot 5).
StreetTiles econ_tiles(const Tables& t, std::int32_t cols = 3, std::int32_t rows = 3) {
  // With need and need_alt at 0, no row has room for the 64 a business adds, so candidate lists
  // come out empty. Groups read first row, slot, count: {40, 5, 3} covers rows 40 to 42.
  return lots::with_economics(t.tiles(cols, rows),
                              economics(60, {{0, 0, 10}, {10, 1, 10}, {30, 6, 16}, {40, 5, 3}}, Row{0, 0, 0, 255, 1}));
}

// A refusal must leave both the block and the generator untouched, since a stray draw would shift
// all that is generated after it.
TEST(StreetTilesDispatch, TypesItDoesNotHandle) {
  Tables t;
  struct Case {
    std::int32_t type;
    std::vector<std::uint32_t> codes;
    bool econ;
  };
  // Type and code are judged together: 34 is refused under 20 but built under 39, while 35 is
  // built under 20 and refused under 39.
  const std::vector<Case> cases = {
      // Never handled.
      {10, {58, 20, 34, 35, 38, 39}, true},  {36, {58, 20}, true},   {37, {58}, true},   {40, {58}, true},
      {41, {58}, true},  {53, {58}, true},   {55, {58}, true},       {58, {58}, true},   {61, {58}, true},
      {71, {58}, true},  {255, {58}, true},  {-1, {58}, true},
      // Code 58 wanted (68 lets the kind rule through, the type does not).
      {0, {68, 69}, true}, {25, {68}, true}, {62, {70}, true},
      // The economics view wanted.
      {4, {58}, false},  {6, {58}, false},   {7, {58}, false},   {11, {58}, false},  {15, {58}, false},
      {16, {58}, false}, {42, {58}, false},  {49, {58}, false},  {56, {58}, false},
      // A code the crossing does not know.
      {34, {20, 38}, true}, {35, {38, 39}, true},
  };
  for (const Case& c : cases)
    for (std::uint32_t code : c.codes) {
      // A fresh layer and generator for each code, so one refused call cannot hide what another
      // one left behind.
      auto st = c.econ ? econ_tiles(t) : t.tiles(3, 3);
      GameRng rng{1};
      EXPECT_FALSE(lots::apply(st, rng, 1, 1, c.type, code, 40)) << c.type << " code " << code;
      EXPECT_EQ(rng.drawn, 0u) << c.type << " code " << code;
      EXPECT_TRUE(used_cells(st.used[4]).empty());
      EXPECT_TRUE(kind_cells(st, 4).empty());
    }
}

// The value splits at 66: up to there the block gets houses, from 67 on small lots. Both leave a
// next type, and for small lots it is 0, so an empty result and a drawn 0 must be kept apart.
TEST(StreetTilesDispatch, ResidentialValueChoosesHousesOrSmallLots) {
  Tables t;
  for (const std::uint8_t v : {66, 67}) {
    auto st = t.tiles(3, 3);
    GameRng rng{4};
    ASSERT_TRUE(lots::apply(st, rng, 1, 1, 2, ORDINARY, v));
    const auto drawn = st.drawn_type();
    ASSERT_TRUE(drawn);
    if (v == 66) {
      EXPECT_EQ(st.house_count, 1u);
      EXPECT_NE(*drawn, 0u);
    } else {
      EXPECT_EQ(st.small_lot_count, 1u);
      EXPECT_EQ(*drawn, 0u);
      EXPECT_EQ(used_cells(st.used[4]).size(), 25u);
    }
    EXPECT_FALSE(st.drawn_type());  // taken once
  }
}

TEST(StreetTilesDispatch, BusinessBlockDrawsItsNextType) {
  Tables t;
  std::set<std::uint32_t> seen;
  // Goes through seeds until all three remainders have turned up. The limit of 100 keeps the loop
  // finite, and the size check after it fails if one never came.
  for (std::uint32_t seed = 1; seen.size() < 3 && seed < 100; ++seed) {
    auto st = econ_tiles(t);
    GameRng rng{seed};
    ASSERT_TRUE(lots::apply(st, rng, 1, 1, 15, ORDINARY, 40));
    // No business row is admitted: the inner ring's eight looks, then one
    // draw r for the next type.
    const std::uint64_t draws = LOOK + 2 + RING + 8 * LOOK + 1;
    // 3 + 2 + 48 + 24 + 1 = 78 draws. This has to hold before going on, because the type is read
    // back from the last of them, draw 77 counted from 0.
    ASSERT_EQ(rng.drawn, draws);
    const std::uint32_t r = draw_at(seed, draws - 1);
    const auto drawn = st.drawn_type();
    // A remainder of 0 keeps type 15, 1 gives 17 and 2 gives 18; r = 7 leaves 1, so 17.
    EXPECT_EQ(drawn, (std::array<std::uint32_t, 3>{15, 17, 18})[r % 3]) << r;
    seen.insert(r % 3);
    EXPECT_TRUE(st.used[4][12]);
    EXPECT_EQ(st.buildings[4][12]->kind, 1);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(StreetTilesDispatch, RoadCrossing) {
  Tables t;
  struct Case {
    const char* what;
    std::int32_t type;
    std::uint32_t code;
    std::int32_t cols, rows, x, y;
    bool left, right, note;
  };
  // Only code 20 reaches into the neighbours. Column 39 gets no right-hand pieces although column
  // 40 exists here, and the last block, 1 * 3 + 2 = 5, has no block 6 to write to and records a
  // note instead.
  const std::vector<Case> cases = {
      {"across, ordinary", 34, ORDINARY, 3, 1, 1, 0, false, false, false},
      {"down, ordinary", 35, ORDINARY, 3, 1, 1, 0, false, false, false},
      {"down over the river", 35, 20, 3, 1, 1, 0, true, true, false},
      {"first column", 35, 20, 3, 1, 0, 0, false, true, false},
      {"column 39", 35, 20, 41, 1, 39, 0, true, false, false},
      {"last block", 35, 20, 3, 2, 2, 1, true, false, true},
  };
  for (const Case& c : cases) {
    auto st = t.tiles(c.cols, c.rows);
    const std::uint32_t block = static_cast<std::uint32_t>(c.y * c.cols + c.x);
    // The count carries over from case to case, so only its rise during this call is compared.
    const auto notes = sim::core::divergence::count(lots::NOTE_CROSSING_EDGE);
    GameRng rng{2};
    ASSERT_TRUE(lots::apply(st, rng, c.x, c.y, c.type, c.code, 40)) << c.what;
    // Five rows of five pieces and two looks no cell keeps; with code 58
    // four corners and four more such looks; three pieces per neighbour.
    const std::uint64_t looks = 35 + (c.code == ORDINARY ? 8 : 0) + 3 * (c.left + c.right);
    // Over the river with both neighbours this is 35 + 6 = 41 looks, 123 draws; an ordinary
    // crossing takes 43 looks, 129 draws.
    EXPECT_EQ(rng.drawn, looks * LOOK) << c.what;
    EXPECT_EQ(used_cells(st.used[block]).size(), 25u);
    EXPECT_EQ(kind_cells(st, block).size(), 25u) << c.what;
    // Cells are numbered 5 * x + y, so 21 to 23 are the middle of the left block's last column and
    // 1 to 3 the middle of the right block's first.
    if (c.left) {
      EXPECT_EQ(kind_cells(st, block - 1), (std::vector<std::uint32_t>{21, 22, 23})) << c.what;
      EXPECT_EQ(st.tile_looks[block - 1][22]->number, 85);
    }
    if (c.right) {
      EXPECT_EQ(kind_cells(st, block + 1), (std::vector<std::uint32_t>{1, 2, 3})) << c.what;
    }
    EXPECT_EQ(sim::core::divergence::count(lots::NOTE_CROSSING_EDGE), notes + c.note) << c.what;
    if (c.type == 34) {
      EXPECT_EQ(st.kinds[block][2], 37);
      EXPECT_EQ(st.pavement[block][2], 11);
      EXPECT_EQ(st.pavement[block][1], 3);
      EXPECT_FALSE(st.pavement[block][7]);
      EXPECT_EQ(st.kinds[block][24], 7);
    } else {
      EXPECT_EQ(st.kinds[block][12], 38);
      EXPECT_EQ(st.pavement[block][14], 11);
    }
  }
}

TEST(StreetTilesDispatch, RailCrossingRebuildsAnOrdinaryCrossing) {
  Tables t;
  auto st = t.tiles(3, 3);
  // Leftovers planted on purpose: a taken cell, an overlay and green bits. The rail crossing has
  // to wipe them before it lays its own pieces, or cell 6 would stay bare.
  st.used[4][6] = true;
  st.overlay[4][0] = 9;
  st.green_mask[4] = 0xFF;
  GameRng rng{2};
  ASSERT_TRUE(lots::apply(st, rng, 1, 1, 34, 39, 40));
  // The same 35 + 8 looks as an ordinary crossing; the rails on cells 10 to 14 and the furniture
  // cost no draws.
  EXPECT_EQ(rng.drawn, 43 * LOOK);
  for (std::uint32_t c = 10; c <= 14; ++c) EXPECT_EQ(st.overlay[4][c], 1) << c;
  EXPECT_FALSE(st.overlay[4][0]);
  EXPECT_EQ(st.green_mask[4], 0u);
  EXPECT_EQ(st.furniture[4][10].size(), 2u);
  EXPECT_EQ(st.furniture[4][13].size(), 2u);
  EXPECT_EQ(kind_cells(st, 4).size(), 25u);
}

TEST(StreetTilesDispatch, ThreeBuildingLotAndKindSevenLot) {
  Tables t;
  auto st = econ_tiles(t);
  GameRng rng{5};
  st.green_mask[4] = 0xFFFFFF;
  st.kinds[4][12] = 41;
  ASSERT_TRUE(lots::apply(st, rng, 1, 1, 69, 20, 40));
  EXPECT_EQ(rng.drawn, 3 * LOOK);
  EXPECT_EQ(part_cells(st, 4), (std::vector<std::uint32_t>{7, 12, 17}));
  EXPECT_EQ(st.buildings[4][7]->building_type, 1101);
  EXPECT_EQ(st.buildings[4][17]->building_type, 701);
  EXPECT_EQ(st.buildings[4][17]->bits40, 0x10u);
  // Bit c of the mask stands for cell c, and a building clears its own bit: 0xFFFFFF becomes
  // 0xFDEF7F.
  EXPECT_EQ(st.green_mask[4], 0xFFFFFFu & ~(1u << 7 | 1u << 12 | 1u << 17));
  EXPECT_EQ(st.kind7_tiles, (std::vector<lots::BlockCell>{{4, 17}}));
  // The row's need is 0, yet its supply goes up: this fixed lot does not ask for room first.
  EXPECT_EQ(st.econ->supply[41], 64);

  auto k7 = econ_tiles(t);
  GameRng r2{5};
  ASSERT_TRUE(lots::apply(k7, r2, 1, 1, 56, ORDINARY, 40));
  // 48 + 27 = 75 draws. All nine inner cells get a part, but only cell 7 is listed as a kind-seven
  // tile.
  EXPECT_EQ(r2.drawn, RING + 9 * LOOK);
  EXPECT_EQ(part_cells(k7, 4), (std::vector<std::uint32_t>{6, 7, 8, 11, 12, 13, 16, 17, 18}));
  EXPECT_EQ(k7.kind7_tiles, (std::vector<lots::BlockCell>{{4, 7}}));
  EXPECT_EQ(k7.econ->supply[42], 64);
}

TEST(StreetTilesDispatch, RailYardAndRailBlocks) {
  Tables t;
  auto st = econ_tiles(t);
  st.used[4] = lots::Used{};
  // Every cell starts taken. Without clearing, the ring would find no free border cell and its 16
  // looks would be missing from the count.
  st.used[4].fill(true);
  GameRng rng{5};
  ASSERT_TRUE(lots::apply(st, rng, 1, 1, 38, 20, 40));
  // The yard clears the block first: the ring's 16, six tracks, five
  // looks for the station, 16 pieces.
  EXPECT_EQ(rng.drawn, (16 + 6 + 5 + 16) * LOOK);
  EXPECT_EQ(part_cells(st, 4), (std::vector<std::uint32_t>{11, 12, 13}));
  EXPECT_EQ(st.buildings[4][11]->building_type, 1112);  // relooked
  EXPECT_EQ(st.buildings[4][12]->building_type, 810);
  EXPECT_EQ(st.buildings[4][13]->building_type, 1113);
  EXPECT_EQ(st.overlay[4][10], 1);
  EXPECT_EQ(st.overlay[4][14], 1);
  EXPECT_EQ(st.econ->supply[40], 64);

  struct Rail {
    std::uint32_t code;
    std::uint64_t draws;
    std::size_t furniture;
  };
  // Under these codes a rail block draws nothing. Code 34 adds two pieces of furniture on cell 13,
  // and code 38 lays no overlay.
  for (const Rail& r : {Rail{20, 0, 0}, Rail{34, 0, 2}, Rail{38, 0, 0}}) {
    auto rb = t.tiles(3, 3);
    GameRng g{5};
    ASSERT_TRUE(lots::apply(rb, g, 1, 1, 39, r.code, 40));
    EXPECT_EQ(g.drawn, r.draws) << r.code;
    EXPECT_EQ(rb.furniture[4][13].size(), r.furniture) << r.code;
    EXPECT_EQ(rb.overlay[4][12], r.code == 38 ? std::nullopt : std::optional<std::uint8_t>(1)) << r.code;
  }
  auto rb = t.tiles(3, 3);
  GameRng g{5};
  ASSERT_TRUE(lots::apply(rb, g, 1, 1, 39, ORDINARY, 40));
  EXPECT_EQ(rb.house_count, 1u);
  // An overlay of 0 is a stored value, not an empty cell; a missing overlay would fail here.
  EXPECT_EQ(rb.overlay[4][11], 0);
  EXPECT_EQ(rb.overlay[4][12], 1);
  EXPECT_EQ(rb.tile_looks[4][11]->number, 1200);
}

TEST(StreetTilesDispatch, FillAndDiagonals) {
  Tables t;
  auto st = t.tiles(3, 3);
  st.used[4][0] = true;
  st.furniture[4][1] = {lots::Furn{}};
  GameRng rng{1};
  ASSERT_TRUE(lots::apply(st, rng, 1, 1, 30, ORDINARY, 40));
  // Bits 1 to 24 are set, 2^25 - 2, because the fill passes over the taken cell 0.
  EXPECT_EQ(st.green_mask[4], 0x1FFFFFEu);
  EXPECT_TRUE(st.furniture[4][1].empty());
  EXPECT_EQ(st.kinds[4][1], 41);
  EXPECT_FALSE(st.kinds[4][0]);
  for (std::int32_t type = 19; type <= 24; ++type) {
    auto d = t.tiles(3, 3);
    GameRng r{1};
    ASSERT_TRUE(lots::apply(d, r, 1, 1, type, 20, 40)) << type;
    EXPECT_EQ(used_cells(d.used[4]).size(), 25u) << type;
    EXPECT_EQ(kind_cells(d, 4).size(), 25u) << type;
  }
  auto d23 = t.tiles(3, 3);
  GameRng r{1};
  ASSERT_TRUE(lots::apply(d23, r, 1, 1, 23, ORDINARY, 40));
  EXPECT_EQ(d23.kinds[4][4], 6);
  EXPECT_EQ(d23.kinds[4][12], 84);
  auto d22 = t.tiles(3, 3);
  // Goes on with the generator the type 23 block has used, so only the kinds are checked here, not
  // the draws.
  ASSERT_TRUE(lots::apply(d22, r, 1, 1, 22, ORDINARY, 40));
  EXPECT_EQ(d22.kinds[4][5], 82);
  EXPECT_EQ(d22.kinds[4][1], 80);
}

}  // namespace
