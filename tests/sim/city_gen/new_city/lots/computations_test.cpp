// The lot layer's candidate tests.
#include "sim/city_gen/new_city/lots/computations.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"

namespace {

using namespace lots_fx;

TEST(StreetTilesComputations, RoomAndTheCandidateLists) {
  Tables t;
  // Rows 100..105 are both the business range (slot 0) and industry (slot 1).
  auto st = lots::with_economics(t.tiles(1, 1), economics(110, {{100, 0, 6}, {100, 1, 6}}, Row{640, 0, 0, 255, 1}));
  auto& e = *st.econ;
  e.supply[100] = 576;  // plus 64 equals its room: still passes
  e.supply[101] = 577;
  e.recs[102].need = 6400;  // the corner-shop row is never a candidate
  e.recs[103] = {0, 640, 0, 255, 1};  // room only through need_alt
  e.recs[104].rank = 4;
  e.recs[105].band_low = 50;
  EXPECT_TRUE(lots::room(e, 100, 640));
  EXPECT_FALSE(lots::room(e, 101, 640));
  EXPECT_TRUE(lots::admitted(e, 103));
  EXPECT_EQ(lots::corner_shop_rows(st, 40), (std::vector<std::uint8_t>{100, 103}));
  // The first industry pass tests need, the second need 0 and need_alt.
  EXPECT_EQ(lots::industry_rows(st, 40, false), (std::vector<std::uint8_t>{100, 102, 104}));
  EXPECT_EQ(lots::industry_rows(st, 40, true), (std::vector<std::uint8_t>{103}));
  EXPECT_EQ(lots::industry_rows(st, 50, false), (std::vector<std::uint8_t>{100, 102, 104, 105}));
  // A group slot past the table's rows offers the rows that exist.
  e.group_first[0] = 108;
  EXPECT_EQ(lots::group_rows(e, 0), (std::vector<std::uint32_t>{108, 109}));
  e.group_count[0] = -3;
  EXPECT_TRUE(lots::group_rows(e, 0).empty());
}

}  // namespace
