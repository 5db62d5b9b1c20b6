// Municipal buildings and the landmarks.
#include "sim/city_gen/new_city/lots/municipal.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"

namespace {

using namespace lots_fx;

// Municipal rows from 30 on (group slot 6), each with room for two.
StreetTiles municipal_tiles(const Tables& t) {
  return lots::with_economics(t.tiles(1, 1), economics(50, {{30, 6, 16}}, Row{128, 0, 0, 255, 1}));
}

TEST(StreetTilesMunicipal, NumbersThatBuildNothing) {
  Tables t;
  struct Case {
    const char* what;
    std::uint32_t number;
    bool econ;
    std::int32_t supply;  // of the number's row
    bool result;
  };
  for (const Case& c : {Case{"ten", 10, true, 0, true}, Case{"above 13", 14, true, 0, false},
                        Case{"far above", 255, true, 0, false}, Case{"no economics", 0, false, 0, false},
                        Case{"row full", 3, true, 128, true}}) {
    auto st = c.econ ? municipal_tiles(t) : t.tiles(1, 1);
    if (c.econ && c.number < 16) st.econ->supply[30 + c.number] = c.supply;
    lots::Used used{};
    GameRng rng{3};
    EXPECT_EQ(lots::municipal(st, used, rng, c.number), c.result) << c.what;
    EXPECT_EQ(rng.drawn, 0u) << c.what;
    EXPECT_TRUE(used_cells(used).empty()) << c.what;
  }
  // Without a row for the number: no row 30 + 13 in a table of 40 rows.
  auto st = lots::with_economics(t.tiles(1, 1), economics(40, {{30, 6, 16}}));
  lots::Used used{};
  GameRng rng{3};
  EXPECT_FALSE(lots::municipal(st, used, rng, 13));
}

TEST(StreetTilesMunicipal, GenericBuildingMarksItsRingUntested) {
  Tables t;
  auto st = municipal_tiles(t);
  lots::Used used{};
  used[16] = true;  // taken already: the ring takes it all the same
  const std::uint32_t seed = 12;
  GameRng rng{seed};
  ASSERT_TRUE(lots::municipal(st, used, rng, 2));  // corner kind 31
  // Ring; three draws; anchor, centre and 7 ring
  // looks of two draws each (the anchor's look is too short to copy from).
  EXPECT_EQ(rng.drawn, RING + 3 + 9 * 2);
  EXPECT_EQ(st.econ->supply[32], 64);
  const std::int64_t s0 = draw_at(seed, RING) & 6;
  const std::uint8_t anchor = lots::slot_cell(s0 + 1);
  EXPECT_EQ(st.buildings[0][anchor]->building_type, 802);
  for (std::uint8_t c : lots::INNER_CELLS) {
    ASSERT_TRUE(st.buildings[0][c]) << int{c};
    const auto& p = *st.buildings[0][c];
    EXPECT_EQ(p.kind, 8);
    EXPECT_EQ(p.flags28, 0x0F);
    EXPECT_EQ(p.sub44, 2);
    EXPECT_FALSE(p.anchor);
    const bool corner = c == 6 || c == 8 || c == 16 || c == 18;
    EXPECT_EQ(p.building_type, corner ? 1131 : 802) << int{c};
  }
}

TEST(StreetTilesMunicipal, FormFiveSkipsATakenCornerAndItsSide) {
  Tables t;
  auto st = municipal_tiles(t);
  lots::Used used{};
  used[6] = true;
  GameRng rng{7};
  ASSERT_TRUE(lots::municipal(st, used, rng, 5));
  const std::uint8_t anchor = std::array<std::uint8_t, 4>{11, 7, 13, 17}[draw_at(7, RING) & 3];
  if (anchor != 11) {
    EXPECT_FALSE(st.buildings[0][11]);
  }
  EXPECT_FALSE(st.buildings[0][6]);
  EXPECT_EQ(st.buildings[0][12]->building_type, 805);
  EXPECT_EQ(st.buildings[0][8]->building_type, 1114);
  EXPECT_EQ(st.econ->supply[35], 64);
}

TEST(StreetTilesMunicipal, ThirteenPutsItsAnchorOnce) {
  Tables t;
  auto st = municipal_tiles(t);
  lots::Used used{};
  const std::uint32_t seed = 4;
  GameRng rng{seed};
  lots::municipal13(st, used, rng);
  const std::int64_t c = draw_at(seed, RING) & 6;
  const bool odd = draw_at(seed, RING + 1) % 2;
  const std::int64_t step = odd ? 1 : -1;
  EXPECT_EQ(st.buildings[0][lots::slot_cell(c + 2 * step)]->building_type, 813);
  // Anchor, four copies, three squares and the centre: count 1, so two
  // draws each.
  EXPECT_EQ(rng.drawn, RING + 3 + 9 * 2);
  for (std::int64_t i : {5, 6, 7}) EXPECT_GE(st.buildings[0][lots::slot_cell(c + i * step)]->building_type, 76);
  EXPECT_LE(st.buildings[0][12]->building_type, 79);
  EXPECT_EQ(st.econ->supply[43], 64);
}

TEST(StreetTilesMunicipal, LandmarkFillsTheFreeInnerCells) {
  Tables t;
  auto st = municipal_tiles(t);
  lots::Used used{};
  lots::Bytes rows{};
  used[12] = true;  // the dispatcher's centre building
  GameRng rng{2};
  lots::landmark(st, used, rows, rng, 31, 2);
  const std::uint8_t anchor = std::array<std::uint8_t, 4>{11, 7, 13, 17}[draw_at(2, RING) & 3];
  EXPECT_EQ(rows[anchor], 31);
  EXPECT_FALSE(rows[12]);
  EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{0, anchor}}));
  for (std::uint8_t c : {6, 8, 16, 18}) EXPECT_EQ(st.buildings[0][c]->building_type, 1102);
  for (std::uint8_t c : {7, 11, 13, 17})
    if (c != anchor) {
      EXPECT_EQ(st.buildings[0][c]->anchor, anchor);
    }
  EXPECT_EQ(st.econ->supply[31], 64);
}

}  // namespace
