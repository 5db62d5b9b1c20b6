#include "sim/world/trouble.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/law/patrol/business/trouble_near.hpp"

namespace {

using sim::world::World;
namespace city = formats::save::city;

// A city of w x h blocks whose tiles store their own positions.
using city_fx::city_of;
using city_fx::tile;

TEST(HotSpots, OrMarksThePositionOrTheMainTileOfABuilding) {
  World w = city_of(10, 2);
  auto gen = w.game.city.blocks.generation();
  w.or_hot_spot(-1, 3, 4);
  w.or_hot_spot(3, 10, 4);  // y = 5 * height
  EXPECT_EQ(w.game.city.blocks.generation(), gen);
  EXPECT_TRUE(w.block_heat.empty());

  auto& part = tile(w, 7, 1);  // a part whose anchor is tile (5, 0) of its block
  part.kind = 3;
  part.a = 0;
  part.b = 0;
  part.base.hot_spots = 1;
  tile(w, 5, 0).base.hot_spots = 8;
  w.or_hot_spot(7, 1, 4);
  EXPECT_EQ(tile(w, 5, 0).base.hot_spots, 5);  // the part's byte, not the anchor's
  EXPECT_EQ(tile(w, 7, 1).base.hot_spots, 1);
  ASSERT_EQ(w.block_heat.size(), 20u);
  EXPECT_EQ(w.block_heat[1].count, 1);

  w.set_hot_spot(2, 1, 3);
  EXPECT_EQ(w.block_heat[2].count, 1);
  w.or_hot_spot(12, 0, 0);  // nothing on a zero byte: written 0, the count reset
  EXPECT_EQ(w.block_heat[2].count, 0);
  w.or_hot_spot(5, 0, 0);  // the byte already set: counted again
  EXPECT_EQ(w.block_heat[1].count, 2);
  EXPECT_EQ(tile(w, 5, 0).base.hot_spots, 5);
}

TEST(HotSpots, SetStampsTheBlockEvenWithoutTheTile) {
  World w = city_of(10, 2);
  auto gen = w.game.city.blocks.generation();
  w.set_hot_spot(3, 25, 7);
  EXPECT_EQ(w.game.city.blocks.generation(), gen + 1);
  EXPECT_EQ(w.game.city.blocks.stamps()[3], gen + 1);
  EXPECT_TRUE(w.block_heat.empty());
  w.set_hot_spot(3, 4, 7);
  EXPECT_EQ(w.game.city.blocks[3].tiles[4].base.hot_spots, 7);
  EXPECT_EQ(w.block_heat[3].count, 1);
  w.set_hot_spot(3, 4, 0);
  EXPECT_EQ(w.block_heat[3].count, 0);
  w.set_hot_spot(40, 0, 1);  // no such block
  EXPECT_EQ(w.block_heat.size(), 20u);
}

TEST(HeatMap, LevelsScaleToTheLargestCount) {
  World w = city_of(10, 2);
  w.week_heat_map();
  for (const auto& h : w.block_heat) EXPECT_EQ(h.level, 0);
  for (std::uint32_t t : {0u, 1u, 2u}) w.set_hot_spot(7, t, 1);
  w.set_hot_spot(9, 0, 1);
  w.week_heat_map();
  EXPECT_EQ(w.block_heat[7].level, 255);
  EXPECT_EQ(w.block_heat[9].level, 85);
  EXPECT_EQ(w.block_heat[8].level, 0);

  EXPECT_TRUE(sim::law::patrol::business::trouble_near(w, 35, 0));
  EXPECT_TRUE(sim::law::patrol::business::trouble_near(w, 15, 9));  // four blocks away
  EXPECT_FALSE(sim::law::patrol::business::trouble_near(w, 10, 0));
  w.clear_hot_spots();
  EXPECT_FALSE(sim::law::patrol::business::trouble_near(w, 35, 0));
  EXPECT_EQ(w.block_heat[7].level, 255);  // last week's levels stay
  EXPECT_EQ(w.game.city.blocks[7].tiles[0].base.hot_spots, 0);
}

// The clear takes for writing only the blocks that hold a hot spot, and
// after a first clear reads only the blocks stamped since: a byte written
// by any mutable access, also on another copy of the city, is cleared.
TEST(HotSpots, ClearReachesEveryByteAndStampsOnlyItsBlocks) {
  World w = city_of(10, 2);
  w.set_hot_spot(7, 0, 1);
  w.set_hot_spot(9, 24, 2);
  const auto stamps = w.game.city.blocks.stamps();
  w.clear_hot_spots();
  const auto& now = w.game.city.blocks.stamps();
  for (std::size_t j = 0; j < now.size(); ++j) EXPECT_EQ(now[j] != stamps[j], j == 7 || j == 9) << "block " << j;

  auto gen = w.game.city.blocks.generation();
  w.clear_hot_spots();  // nothing left: nothing stamped
  EXPECT_EQ(w.game.city.blocks.generation(), gen);

  tile(w, 22, 3).base.hot_spots = 4;  // block 4, written without the hot-spot calls
  tile(w, 0, 9).base.hot_spots = 1;   // block 10
  World copy = w;
  tile(copy, 49, 9).base.hot_spots = 3;  // block 19 of the copy only
  copy.clear_hot_spots();
  w.clear_hot_spots();
  for (const World* x : {&w, &copy})
    for (const auto& b : x->game.city.blocks)
      for (const auto& t : b.tiles) EXPECT_EQ(t.base.hot_spots, 0);

  tile(w, 49, 9).base.hot_spots = 6;
  gen = w.game.city.blocks.generation();
  w.clear_hot_spots();
  EXPECT_EQ(w.game.city.blocks[19].tiles[24].base.hot_spots, 0);
  EXPECT_EQ(w.game.city.blocks.generation(), gen + 1);
}

TEST(TroubleNear, AStandardCityScansRowsOfForty) {
  World w = city_of(10, 2);
  w.set_hot_spot(12, 0, 1);  // block row 1, column 2
  EXPECT_FALSE(sim::law::patrol::business::trouble_near(w, 10, 5));  // its row is read at index 40 + 2
  EXPECT_TRUE(sim::law::patrol::business::trouble_near(w, 60, 0));   // and index 12 is row 0, column 12
  World large = city_of(50, 2);
  large.set_hot_spot(52, 0, 1);  // row 1, column 2 of a 50-wide city
  EXPECT_TRUE(sim::law::patrol::business::trouble_near(large, 10, 5));
}

}  // namespace
