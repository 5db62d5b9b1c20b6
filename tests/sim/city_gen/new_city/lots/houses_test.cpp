// House lots and small lots.
#include "sim/city_gen/new_city/lots/houses.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"

namespace {

using namespace lots_fx;

TEST(StreetTilesHouses, SixDrawsBeforeThePartsAndOnePerFreeInnerCell) {
  Tables t;
  for (const bool centre_taken : {false, true}) {
    auto st = t.tiles(2, 2);
    st.current_block = 3;
    lots::Used used{};
    used[12] = centre_taken;
    const std::uint32_t seed = 21;
    GameRng rng{seed};
    const std::uint32_t result = lots::houses(st, used, rng);
    // Ring; d0; the centre's look; d1; d2 and the house look; the owner;
    // d3 to d5; one draw and one look per free inner cell.
    const std::uint64_t free_inner = 7;  // all but the anchor and the centre
    const std::uint64_t draws = RING + 1 + (centre_taken ? 0 : LOOK) + 1 + 1 + LOOK + 18 + 3 + free_inner * (1 + LOOK);
    EXPECT_EQ(rng.drawn, draws) << centre_taken;
    EXPECT_EQ(rng.state, after(seed, draws).state);
    const std::uint32_t d0 = draw_at(seed, RING);
    EXPECT_EQ(result, (std::array<std::uint32_t, 3>{2, 1, 3})[d0 % 3]);
    const std::uint64_t at_d1 = RING + 1 + (centre_taken ? 0 : LOOK);
    const std::uint8_t anchor = draw_at(seed, at_d1) % 2 ? 17 : 7;
    const std::uint64_t at_d3 = at_d1 + 2 + LOOK + 18;
    const std::uint32_t d3 = draw_at(seed, at_d3), d4 = draw_at(seed, at_d3 + 1), d5 = draw_at(seed, at_d3 + 2);
    EXPECT_EQ(st.owner_setups.at(0), (lots::OwnerSetup{1, static_cast<std::uint8_t>(d4 % 51),
                                                       static_cast<std::uint8_t>(10 + d3 % 81),
                                                       static_cast<std::uint8_t>(80 + d5 % 41)}));
    EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{3, anchor}}));
    EXPECT_EQ(st.owner_spots, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0, 18}}));
    EXPECT_EQ(st.house_count, 1u);
    EXPECT_EQ(st.buildings[3][anchor]->kind, 9);
    EXPECT_FALSE(st.buildings[3][anchor]->anchor);
    for (std::uint8_t c : {6, 7, 8, 11, 13, 16, 17, 18}) {
      if (c == anchor) continue;
      ASSERT_TRUE(st.buildings[3][c]) << int{c};
      EXPECT_EQ(st.buildings[3][c]->kind, 3);
      EXPECT_EQ(st.buildings[3][c]->anchor, anchor);
      EXPECT_EQ(st.buildings[3][c]->building_type / 100, 9);
    }
    EXPECT_EQ(st.buildings[3][12].has_value(), !centre_taken);
    if (!centre_taken) {
      EXPECT_EQ(st.buildings[3][12]->flags28, 0x10);
    }
  }
}

TEST(StreetTilesHouses, SmallLotsYardsActOnTheEntryBefore) {
  Tables t;
  t.assets.look_starts[0] = 2;  // ground base
  auto st = t.tiles(1, 1);
  GameRng rng{1};
  lots::small_lots(st, rng, 1);
  EXPECT_EQ(st.small_lot_count, 1u);
  EXPECT_EQ(rng.drawn, 11 * LOOK);
  // Pattern 1 lays x offsets 3, 2, 1: line 1 is cells 16, 11, 6.
  EXPECT_EQ(part_cells(st, 0), (std::vector<std::uint32_t>{16, 17, 18}));
  EXPECT_EQ(st.buildings[0][16]->kind, 10);
  EXPECT_EQ(st.buildings[0][16]->building_type, 1000);
  EXPECT_EQ(st.kinds[0][11], 56);
  EXPECT_EQ(st.kinds[0][6], 60);
  // Line 2: the yard after (1, 59) acts on cell 12 and does not count, so
  // the next (1, 59) is on cell 7 and its yard on 7 again.
  for (std::uint32_t c : {12u, 7u}) {
    EXPECT_EQ(st.kinds[0][c], 59) << c;
    EXPECT_EQ(st.street_looks[0][c], 2 + 41) << c;
    EXPECT_EQ(st.tile_looks[0][c]->number, 2 + 41) << c;
  }
  EXPECT_EQ(st.kinds[0][13], 58);
  EXPECT_EQ(st.kinds[0][8], 63);
}

TEST(StreetTilesHouses, SmallLotsPatternSixDrawsItsKindFirst) {
  Tables t;
  auto st = t.tiles(1, 1);
  const std::uint32_t seed = seed_where(0, [](std::uint32_t d) { return d % 3 == 2; });
  GameRng rng{seed};
  lots::small_lots(st, rng, 6);
  EXPECT_EQ(rng.drawn, 1 + 11 * LOOK);
  // x offsets 2, 1, 3; the pattern's buildings take the drawn kind.
  EXPECT_EQ(part_cells(st, 0), (std::vector<std::uint32_t>{11, 12, 13}));
  for (std::uint32_t c : {11u, 12u, 13u}) EXPECT_EQ(st.buildings[0][c]->building_type, 1002) << c;
}

}  // namespace
