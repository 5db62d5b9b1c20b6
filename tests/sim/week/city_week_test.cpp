/*
 * Checks the counting helpers of the city's week on plain values, with no world: tally sorts items
 * into rows by place and slot, and the cell helpers count buildings and mark open tiles.
 */
#include "sim/week/city_week.hpp"

#include <gtest/gtest.h>

namespace {

namespace cw = sim::week::city_week;

TEST(CityWeek, TallyCountsSlotsBelowTheWidth) {
  const std::vector<cw::TallyItem> items = {
      {0, 1, 2}, {0, 1, std::nullopt}, {2, 3, 3},  // place 2 is the first extra row with n = 2
      {16, 0, 0},                                   // the last extra row
      {1, 8, 4},                                    // slot 8 and slot 4 (>= G) count nowhere
  };
  const cw::Tally t = cw::tally(2, 4, items);
  ASSERT_EQ(t.first_rows.size(), 17u);
  EXPECT_EQ(t.first_rows[0][1], 2);
  EXPECT_EQ(t.second_rows[0][2], 1);
  EXPECT_EQ(t.first_rows[2][3], 1);
  EXPECT_EQ(t.second_rows[16][0], 1);
  EXPECT_EQ(t.first_rows[1], cw::Counts{});
  EXPECT_EQ(t.second_rows[1], cw::Counts{});
  EXPECT_EQ(t.first_totals, (std::array<std::int32_t, 8>{1, 2, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(t.second_totals, (std::array<std::int32_t, 8>{1, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(cw::tally(2, 0, items).first_totals, (std::array<std::int32_t, 8>{}));
}

TEST(CityWeekDeath, TallyPlaceBeyondTheExtraRowsStops) {
  // With n = 2 there are 2 + 15 = 17 rows, so 16 is the last valid place.
  EXPECT_DEATH((void)cw::tally(2, 4, {{17, 0, 0}}), "tally place 17");
}

TEST(CityWeek, BuildingsAndOpenTiles) {
  cw::Cells all_taken;
  all_taken.fill({true, 3});
  EXPECT_EQ(cw::count_buildings(all_taken), 0u);
  // Passing true for the centre does not open a centre that is taken.
  EXPECT_EQ(cw::open_tiles(all_taken, true), (std::array<bool, 25>{}));

  cw::Cells cells;
  cells.fill({false, 1});
  cells[3] = {false, 3};
  cells[4] = {true, 9};
  cells[5] = {false, 9};
  cells[6] = {true, 2};
  cells[7] = {false, 10};
  EXPECT_EQ(cw::count_buildings(cells), 2u);
  for (const bool centre : {false, true}) {
    std::array<bool, 25> want;
    want.fill(true);
    // The flag closes kind 9 but not kind 2 in cell 6, and kind 10 is closed even without it.
    want[4] = want[7] = false;
    want[12] = centre;
    EXPECT_EQ(cw::open_tiles(cells, centre), want) << centre;
  }
}

}  // namespace
