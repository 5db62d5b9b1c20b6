// Industrial blocks: the row's choice, the layouts, the radio layout and
// the class-6 lots.
#include "sim/city_gen/new_city/lots/industry.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"

namespace {

using namespace lots_fx;

// Industrial rows 10 to 19 (group slot 1), the class-6 row 30 (slot 3,
// group id 4).
StreetTiles industry_tiles(const Tables& t, const Row& fill = {640, 0, 0, 255, 1}) {
  return lots::with_economics(t.tiles(3, 3), economics(40, {{10, 1, 10}, {30, 4, 1}}, fill));
}

TEST(StreetTilesIndustry, PatternDrawOfOneIsDrawnAgain) {
  Tables t;
  // The first pattern draw (after the ring and four draws) gives 1, the
  // second does not.
  const std::uint64_t at = RING + 4;
  const std::uint32_t seed = seed_where(at, [](std::uint32_t d) { return d % 6 == 1; });
  ASSERT_NE(draw_at(seed, at + 1) % 6, 1u);
  const std::uint32_t g = draw_at(seed, at + 1) % 6;
  auto st = industry_tiles(t);
  st.current_block = 4;
  lots::Used used{};
  lots::Bytes rows{};
  GameRng rng{seed};
  lots::industrial(st, used, rows, rng, 12);
  // Two pattern draws; the anchor's business (look, owner, set-up); the
  // ring of a row outside 117..149 draws no look; the centre's look.
  const std::uint64_t centre = g == 3 ? 2 : LOOK;
  EXPECT_EQ(rng.drawn, at + 2 + 2 + 18 + 2 + centre);
  EXPECT_EQ(rng.state, after(seed, rng.drawn).state);
  const std::uint32_t f = draw_at(seed, RING + 2);
  const std::int64_t m = 4 * ((f & 4) ? 1 : 0) + ((g == 2 || g == 3) ? 2 : 0);
  const std::uint8_t anchor = lots::slot_cell(m);
  EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{4, anchor}}));
  for (std::int64_t k = 1; k <= 7; ++k) {
    const auto& p = st.buildings[4][lots::slot_cell(m + k)];
    ASSERT_TRUE(p);
    EXPECT_EQ(p->building_type, 0);
    EXPECT_EQ(p->anchor, anchor);
  }
  for (std::uint8_t c : lots::INNER_CELLS) EXPECT_EQ(rows[c], 12) << int{c};
}

TEST(StreetTilesIndustry, RowsWithRingLooksDrawThem) {
  Tables t;
  auto st = lots::with_economics(t.tiles(1, 1), economics(150, {{120, 1, 10}}));
  lots::Used used{};
  lots::Bytes rows{};
  GameRng rng{31};
  lots::industrial(st, used, rows, rng, 130);
  for (std::int64_t k = 0; k < 8; ++k) EXPECT_NE(st.buildings[0][lots::slot_cell(k)]->building_type, 0) << k;
}

TEST(StreetTilesIndustry, RadioIsDrawnOnlyByItsLayout) {
  Tables t;
  auto a = industry_tiles(t), b = industry_tiles(t);
  lots::Used ua{}, ub{};
  lots::Bytes ra{}, rb{};
  GameRng x{5}, y{5};
  lots::industrial(a, ua, ra, x, 142);
  lots::radio(b, ub, rb, y);
  EXPECT_EQ(x.state, y.state);
  EXPECT_EQ(a.buildings, b.buildings);
  EXPECT_EQ(ra, rb);
  // Ring, three draws, the business, seven ring looks and the centre.
  EXPECT_EQ(x.drawn, RING + 3 + 2 + 18 + 2 + 6 * 2 + LOOK + LOOK);
}

TEST(StreetTilesIndustry, NoRowBuildsClassSixLots) {
  Tables t;
  struct Case {
    const char* what;
    Row fill;
    bool neighbours;  // every row stands on the block to the left
    std::uint32_t result;
  };
  for (const Case& c : {Case{"no row passes", Row{0, 0, 0, 255, 1}, false, 1},
                        Case{"the neighbours hold them", Row{640, 0, 0, 255, 1}, true, 0}}) {
    auto st = industry_tiles(t, c.fill);
    if (c.neighbours)
      for (std::uint8_t k = 0; k < 9; ++k) st.business_rows[3][lots::INNER_CELLS[k]] = static_cast<std::uint8_t>(10 + k);
    st.business_rows[5][6] = 19;
    st.current_block = 4;
    lots::Used used{};
    lots::Bytes rows{};
    GameRng rng{8};
    EXPECT_EQ(lots::industry(st, used, rows, rng, 1, 1, 100), c.result) << c.what;
    EXPECT_EQ(rng.drawn, 2 + RING + 9 * LOOK) << c.what;
    for (std::uint8_t cell : lots::INNER_CELLS) EXPECT_EQ(st.buildings[4][cell]->kind, 6) << c.what;
    EXPECT_EQ(st.econ->supply[30], 64) << c.what;  // nine times 64, less 512
  }
}

TEST(StreetTilesIndustry, SecondPassTakesRowsWithoutNeed) {
  Tables t;
  auto st = industry_tiles(t, Row{0, 640, 0, 255, 1});
  st.econ->recs[14].band_low = 101;  // out of the block's band
  lots::Used used{};
  lots::Bytes rows{};
  GameRng rng{8};
  EXPECT_EQ(lots::industry(st, used, rows, rng, 1, 1, 100), 0u);
  ASSERT_TRUE(rows[12]);
  EXPECT_NE(*rows[12], 14);
  EXPECT_GE(*rows[12], 10);
  EXPECT_LE(*rows[12], 19);
}

}  // namespace
