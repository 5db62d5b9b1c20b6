// Business blocks and corner-shop blocks.
#include "sim/city_gen/new_city/lots/business_blocks.hpp"

#include <gtest/gtest.h>

#include <set>

#include "lots_fx.hpp"
#include "sim/city_gen/new_city/lots/corner_shops.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace lots_fx;

constexpr std::uint8_t VALUE = 100;
// The first pick's draw: after d0, d1 and the pavement ring.
constexpr std::uint64_t PICK = 2 + RING;

// A business range of `rows` rows (group slot 0) from row 0; the shop row
// 120 (slot 5).
StreetTiles block_tiles(const Tables& t, std::size_t rows, const Row& fill = {640, 0, 0, 255, 1}) {
  return lots::with_economics(t.tiles(3, 3), economics(130, {{0, 0, static_cast<std::int32_t>(rows)}, {120, 5, 1}}, fill));
}

struct Built {
  std::uint32_t result = 0;
  lots::Used used{};
  lots::Bytes rows{};
  GameRng rng;
};
Built run(StreetTiles& st, std::uint32_t seed, bool corner = false) {
  Built b;
  b.rng = GameRng{seed};
  st.current_block = 4;
  if (corner) lots::corner_shops(st, b.used, b.rows, b.rng, 1, 1, VALUE);
  else b.result = lots::businesses(st, b.used, b.rows, b.rng, 1, 1, VALUE);
  return b;
}
std::int64_t start_slot(std::uint32_t seed) { return draw_at(seed, 0) & 6; }
std::int64_t step_of(std::uint32_t seed) { return draw_at(seed, 1) % 2 ? 1 : -1; }

TEST(StreetTilesBusinesses, NoRowTakesTheInnerRingWithoutParts) {
  Tables t;
  for (const bool none_offered : {true, false}) {
    auto st = none_offered ? block_tiles(t, 0) : block_tiles(t, 10, Row{0, 0, 0, 255, 1});
    st.row_marks[3] = 9;
    const Built b = run(st, 3);
    EXPECT_EQ(b.result, 0u);
    EXPECT_EQ(b.rng.drawn, PICK + 8 * LOOK) << none_offered;
    EXPECT_TRUE(part_cells(st, 4).empty());
    EXPECT_FALSE(b.used[12]);
    EXPECT_EQ(st.row_marks[3], 9);
    EXPECT_TRUE(st.owner_lots.empty());
  }
}

TEST(StreetTilesBusinesses, EightCandidatesFillTheRingAndTheSquareTakesAFreeCentre) {
  Tables t;
  auto st = block_tiles(t, 10);
  // Rows 0 to 3 end their band at the block's value, 4 to 7 begin it there;
  // rows 8 and 9 would pass only the third pass.
  for (std::size_t k = 0; k < 4; ++k) st.econ->recs[k].band_high = VALUE;
  for (std::size_t k = 4; k < 8; ++k) st.econ->recs[k].band_low = VALUE;
  for (std::size_t k = 8; k < 10; ++k) st.econ->recs[k].band_high = VALUE - 1;
  st.row_marks[8] = 7;
  st.business_rows[3][6] = 2;  // a neighbour's row 2 is not removed: only 8 candidates
  const Built b = run(st, 17);
  EXPECT_EQ(b.result, 0u);
  std::set<std::uint8_t> seen;
  for (std::int64_t s = 0; s < 8; ++s) {
    const auto cell = lots::slot_cell(s);
    ASSERT_TRUE(b.rows[cell]) << s;
    seen.insert(*b.rows[cell]);
    EXPECT_EQ(st.buildings[4][cell]->kind, 3);
  }
  EXPECT_EQ(seen, (std::set<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(st.row_marks[8], 7);  // the second and third passes did not run
  // The filler's square on the free centre: fixed look numbers.
  EXPECT_EQ(st.buildings[4][12], (lots::BuildTile{0, 0x133, 0, 0x132, 12, 0, 0, 0, std::nullopt}));
  EXPECT_EQ(st.owner_lots.size(), 8u);
  EXPECT_EQ(st.econ->supply[5], 64);
}

TEST(StreetTilesBusinesses, ThreeCellRowOnAnOddSlotMovesToTheNextSlot) {
  Tables t;
  auto st = block_tiles(t, 5);
  for (std::size_t k = 0; k < 5; ++k) st.econ->recs[k].need = k == 0 || k == 4 ? 640 : 0;
  st.econ->recs[4].rank = 3;  // row 4: three cells with wing look 17
  // Row 0 is picked first.
  const std::uint32_t seed = seed_where(PICK, [](std::uint32_t d) { return d % 2 == 0; });
  const Built b = run(st, seed);
  const std::int64_t s = start_slot(seed), step = step_of(seed);
  EXPECT_EQ(b.rows[lots::slot_cell(s)], 0);
  EXPECT_FALSE(b.rows[lots::slot_cell(s + step)]);  // left to the filler
  EXPECT_TRUE(b.used[lots::slot_cell(s + step)]);
  for (std::int64_t k = 2; k <= 4; ++k) EXPECT_EQ(b.rows[lots::slot_cell(s + k * step)], 4) << k;
  const std::uint8_t middle = lots::slot_cell(s + 3 * step);
  EXPECT_EQ(st.buildings[4][lots::slot_cell(s + 2 * step)]->anchor, middle);
  EXPECT_EQ(st.buildings[4][lots::slot_cell(s + 4 * step)]->building_type, 1117);
  EXPECT_EQ(st.owner_lots[1], (lots::OwnerLot{4, middle}));
}

TEST(StreetTilesBusinesses, EightCellRowsOnlyOnAnEmptyRing) {
  Tables t;
  struct Case {
    const char* what;
    std::uint8_t big_row;
    bool big_first;
    std::uint32_t result;
  };
  for (const Case& c : {Case{"after a small one", 20, false, 0}, Case{"first", 20, true, 0},
                        Case{"row 68 first", 68, true, 1}}) {
    auto st = block_tiles(t, 70, Row{0, 0, 0, 255, 1});
    st.econ->recs[3].need = 640;
    st.econ->recs[c.big_row] = {640, 0, 0, 255, 8};
    const std::uint32_t seed = seed_where(PICK, [&](std::uint32_t d) { return (d % 2 == 1) == c.big_first; });
    const Built b = run(st, seed);
    EXPECT_EQ(b.result, c.result) << c.what;
    std::size_t big = 0;
    for (std::uint8_t cell : lots::INNER_CELLS) big += b.rows[cell] == c.big_row;
    const std::size_t want = !c.big_first ? 0 : c.big_row == 68 ? 9 : 8;
    EXPECT_EQ(big, want) << c.what;
    if (!c.big_first) {
      EXPECT_EQ(st.owner_lots.at(0).cell, lots::slot_cell(start_slot(seed))) << c.what;
    }
  }
}

TEST(StreetTilesBusinesses, CandidatesPastTheListAreLeftOut) {
  Tables t;
  auto st = lots::with_economics(t.tiles(3, 3), economics(300, {{0, 0, 300}}, Row{640, 0, 0, 255, 1}));
  const auto before = sim::core::divergence::count(lots::NOTE_CANDIDATES);
  (void)run(st, 5);
  // 297 rows pass (not the landmark rows 31, 67 and 102); 256 fit.
  EXPECT_EQ(sim::core::divergence::count(lots::NOTE_CANDIDATES), before + 41);
  EXPECT_EQ(st.owner_lots.size(), 8u);
}

// Corner shops: row 102 (three cells) is the first pick; rows 0 to 9 the
// range.
StreetTiles corner_tiles(const Tables& t) {
  auto st = lots::with_economics(t.tiles(3, 3), economics(130, {{0, 0, 110}, {120, 5, 1}}, Row{0, 0, 0, 255, 1}));
  st.econ->recs[102] = {640, 0, 0, 255, 3};
  return st;
}

TEST(StreetTilesCornerShops, RowOneHundredTwoComesFirst) {
  Tables t;
  auto st = corner_tiles(t);
  st.econ->recs[5] = {640, 0, 0, 255, 1};
  const std::uint32_t seed = 9;
  const Built b = run(st, seed, true);
  const std::int64_t s = start_slot(seed), step = step_of(seed);
  for (std::int64_t k = 0; k < 3; ++k) EXPECT_EQ(b.rows[lots::slot_cell(s + k * step)], 102) << k;
  EXPECT_EQ(b.rows[lots::slot_cell(s + 3 * step)], 5);
  EXPECT_EQ(st.owner_lots[0], (lots::OwnerLot{4, lots::slot_cell(s + step)}));
  EXPECT_EQ(st.owner_lots[1], (lots::OwnerLot{4, lots::slot_cell(s + 3 * step)}));
  // One candidate: one pick draw, and its business takes mode 1 (no mode
  // draw); then the filler.
  const std::uint64_t shop3 = 1 + (2 + 18 + 2) + 2 * 2;
  const std::uint64_t single = 2 + 18 + 2;
  EXPECT_GE(b.rng.drawn, PICK + 1 + shop3 + single);
  // Once the shop stands, free cells off the middle lines get no part.
  std::size_t shops = 0;
  for (std::uint8_t c : lots::INNER_CELLS) shops += st.buildings[4][c] && st.buildings[4][c]->kind == 7;
  EXPECT_LE(shops, 1u);
  for (std::uint8_t c : lots::INNER_CELLS)
    if (!b.rows[c] && !lots::middle_line(c) && st.buildings[4][c]) {
      EXPECT_EQ(st.buildings[4][c]->kind, 7);
    }
}

TEST(StreetTilesCornerShops, NoCandidateLeftGivesOnlyTheInnerBuildings) {
  Tables t;
  for (const bool by_neighbour : {false, true}) {
    auto st = corner_tiles(t);
    if (by_neighbour) {
      st.econ->recs[5] = {640, 0, 0, 255, 1};
      st.business_rows[8][18] = 5;  // the block below and right holds row 5
    }
    const Built b = run(st, 2, true);
    EXPECT_EQ(b.rng.drawn, PICK + 8 * LOOK) << by_neighbour;
    EXPECT_TRUE(part_cells(st, 4).empty());
    EXPECT_TRUE(st.owner_lots.empty());
  }
}

}  // namespace
