// The lot layer's state: its creation, the economics view and the
// hand-overs the population step reads.
#include "sim/city_gen/new_city/lots/street_tiles.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace lots_fx;
using lots::OwnerLot;
using lots::TilePos;

TEST(StreetTiles, GridsOfNoBlocksHaveEmptyTablesAndHandOvers) {
  Tables t;
  // Products below 1, including one that is negative as a 32-bit number.
  for (auto [c, r] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {65536, 32768}}) {
    auto st = t.tiles(c, r);
    EXPECT_EQ(st.block_count, 0u) << c << "x" << r;
    EXPECT_TRUE(st.kinds.empty() && st.used.empty() && st.tile_looks.empty() && st.furniture.empty());
    EXPECT_TRUE(lots::owner_tiles(st).empty());
    EXPECT_TRUE(lots::owner_positions(st).empty());
    EXPECT_TRUE(lots::kind7_constructed(st).empty());
    EXPECT_TRUE(lots::furniture(st).empty());
    EXPECT_FALSE(lots::supply(st));
    EXPECT_FALSE(lots::new_train(st));
  }
  EXPECT_EQ(t.tiles(3, 2).kinds.size(), 6u);
}

TEST(StreetTiles, EconomicsViewFillsTheGroupSlots) {
  Tables t;
  auto e = economics(12, {{0, 0, 2}, {2, 1, 3}, {5, 3, 1}, {6, 4, 2}, {8, 7, 4}, {9, 9, 1}});
  e.businesses[3] = business({640, 128, 10, 90, 3});
  const auto before = sim::core::divergence::count(lots::NOTE_GROUP_ID);
  const auto st = lots::with_economics(t.tiles(2, 2), e);
  ASSERT_TRUE(st.econ);
  EXPECT_EQ(st.econ->recs.size(), 12u);
  EXPECT_EQ(st.econ->recs[3], (lots::EconRec{640, 128, 10, 90, 3}));
  EXPECT_EQ(st.econ->supply, std::vector<std::int32_t>(12, 0));
  // Group id 3 goes into slot 4 and id 4 into slot 3; id 9 has no slot.
  EXPECT_EQ(st.econ->group_first, (std::array<std::uint32_t, 8>{0, 2, 0, 6, 5, 0, 0, 8}));
  EXPECT_EQ(st.econ->group_count, (std::array<std::int32_t, 8>{2, 3, 0, 2, 1, 0, 0, 4}));
  EXPECT_EQ(sim::core::divergence::count(lots::NOTE_GROUP_ID), before + 1);
}

TEST(StreetTiles, TileOfIsColumnByColumnInsideTheBlock) {
  EXPECT_EQ(lots::tile_of(5, 7, 24), (TilePos{14, 9}));
  EXPECT_EQ(lots::tile_of(5, 7, 1), (TilePos{10, 6}));
  EXPECT_EQ(lots::tile_of(5, 7, 5), (TilePos{11, 5}));
  EXPECT_EQ(lots::tile_of(40, 41, 12), (TilePos{7, 7}));
}

TEST(StreetTiles, OwnerHandOvers) {
  Tables t;
  auto st = t.tiles(10, 4);
  // Two builder lots, the train's five, one lot whose cell was never set.
  st.owner_lots = {{32, 6}, {3, 24}};
  for (int i = 0; i < 5; ++i) st.owner_lots.push_back(OwnerLot{});
  st.owner_lots.push_back({11, -1});
  // A spot beyond the owner lots is skipped; the later of two spots wins.
  st.owner_spots = {{0, 18}, {1, 0}, {9, 3}, {0, 2}, {7, 12}};
  const auto tiles = lots::owner_tiles(st);
  ASSERT_EQ(tiles.size(), 8u);
  EXPECT_EQ(tiles[0], (TilePos{11, 16}));
  EXPECT_EQ(tiles[1], (TilePos{19, 4}));
  for (std::size_t i = 2; i < 8; ++i) EXPECT_FALSE(tiles[i]) << i;
  const auto pos = lots::owner_positions(st);
  EXPECT_EQ(pos, (std::map<std::uint32_t, TilePos>{{0, {10, 17}}, {1, {15, 0}}, {7, {7, 7}}}));
}

TEST(StreetTiles, SupplyAddsHousesAndSmallLots) {
  Tables t;
  auto st = lots::with_economics(t.tiles(2, 2), economics(10, {{6, 7, 1}, {8, 3, 1}}));
  st.econ->supply[6] = 64;
  st.econ->supply[2] = 128;
  // As the builders left them when no house and no small lot was built.
  EXPECT_EQ(*lots::supply(st), st.econ->supply);
  st.house_count = 3;
  st.small_lot_count = 2;
  const auto s = *lots::supply(st);
  EXPECT_EQ(s[6], 64 + 3 * 64);
  EXPECT_EQ(s[8], 2 * 64);
  EXPECT_EQ(s[2], 128);
  // A slot row past the counters adds nothing.
  st.econ->group_first[7] = 40;
  EXPECT_EQ((*lots::supply(st))[6], 64);
}

TEST(StreetTiles, FurnitureKeepsOnlyCellsWithAGroundKind) {
  Tables t;
  auto st = t.tiles(1, 1);
  const lots::Furn f{1, 2, 3, 4, 5};
  for (std::uint32_t c : {0u, 1u, 2u}) st.furniture[0][c] = {f, f};
  st.kinds[0][0] = 41;
  st.buildings[0][1] = lots::BuildTile{};
  const auto out = lots::furniture(st);
  EXPECT_EQ(out[0][0].size(), 2u);
  EXPECT_TRUE(out[0][1].empty());  // a building part
  EXPECT_TRUE(out[0][2].empty());  // nothing
  EXPECT_EQ(st.furniture[0][1].size(), 2u);  // the layer keeps them
}

}  // namespace
