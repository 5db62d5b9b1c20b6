/*
 * Checks how map coordinates lead to a saved tile, and how the street palette is recoloured when
 * there are many gangs. TileIndex::make takes the measures of a world once; get and saved are then
 * handed the world again with a tile's x and y. Blocks lie row by row with 5 x 5 tiles in each,
 * and get also brings the block's density into its result.
 */
#include "game/views/street/tile_index.hpp"

#include <gtest/gtest.h>

#include "support/street_world.hpp"

namespace {

using namespace game::views::street;

TEST(StreetTileIndex, FindsTilesInTheirBlocks) {
  auto w = test_support::tile_world(8, 6);
  const auto index = TileIndex::make(w);
  EXPECT_EQ(index.width, 40);
  EXPECT_EQ(index.height, 30);
  EXPECT_EQ(index.stride, 8);
  auto& t = test_support::tile_at(w, 39, 29);
  t.kind = 3;
  t.base.b_6 = 7;
  t.base.path_words = {11, 12};
  t.base.path_e = 21;
  t.base.path_10 = 0xFFFF;
  // Tile (39, 29) lies in block column 7, row 5, so block 5 * 8 + 7 = 47, and at (4, 4) inside it,
  // so tile 4 * 5 + 4 = 24.
  w.game.city.blocks.get_mut(47)->density = 5;
  EXPECT_EQ(&w.game.city.blocks[47].tiles[24], index.saved(w, 39, 29));
  const auto look = index.get(w, 39, 29);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->kind, 3);
  EXPECT_EQ(look->b_6, 7);
  EXPECT_EQ(std::vector<std::uint16_t>(look->path_words.begin(), look->path_words.end()),
            (std::vector<std::uint16_t>{11, 12}));
  EXPECT_EQ(look->path_e, 21);
  EXPECT_EQ(look->density, 5);
  for (auto [x, y] : {std::pair{40, 0}, {0, -1}, {-1, 0}, {0, 30}}) EXPECT_FALSE(index.get(w, x, y)) << x << "," << y;
}

TEST(StreetTileIndex, ShortAndMissingBlocksGiveNothing) {
  auto w = test_support::tile_world(2, 2);
  w.game.city.blocks.get_mut(3)->tiles.v.resize(20);
  const auto index = TileIndex::make(w);
  EXPECT_TRUE(index.get(w, 9, 8));   // tile 19
  EXPECT_FALSE(index.get(w, 5, 9));  // tile 20: the last row is missing
  EXPECT_FALSE(index.get(w, 9, 9));
  // Fewer blocks than the size says.
  auto few = test_support::tile_world(2, 2);
  auto blocks = std::move(few.game.city.blocks).into_vec();
  // Block 3 goes: (0, 9) still lies in block 2, while (9, 9) would need block 3.
  blocks.resize(3);
  few.game.city.blocks = formats::save::city::Blocks::from(std::move(blocks));
  EXPECT_TRUE(TileIndex::make(few).get(few, 0, 9));
  EXPECT_FALSE(TileIndex::make(few).get(few, 9, 9));
  // No blocks across: no tile at all, and a stride of 1.
  auto none = test_support::tile_world(0, 3);
  const auto i0 = TileIndex::make(none);
  EXPECT_EQ(i0.width, 0);
  EXPECT_EQ(i0.stride, 1);
  EXPECT_FALSE(i0.get(none, 0, 0));
}

TEST(StreetPalette, RecoloursFourEntriesForManyGangs) {
  game::gfx::Colours c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = 0x010101u * std::uint32_t(i);
  c[179] = 0xD02020;
  const auto plain = street_palette(c, false);
  // Without recolouring the result refers to the source table itself, so c must outlive it.
  EXPECT_EQ(&plain.get(), &c);
  const auto many = street_palette(c, true);
  for (std::size_t i = 0; i < c.size(); ++i) {
    const bool changed = i == 7 || i == 62 || i == 92 || i == 94;
    if (!changed) {
      EXPECT_EQ(many.get()[i], c[i]) << i;
    }
  }
  const std::uint8_t entries[4] = {7, 62, 92, 94};
  // Entry k is made from the colour at index 179 with 4 + k: entry 7 gets 4, entry 94 gets 7.
  for (std::uint8_t k = 0; k < 4; ++k)
    EXPECT_EQ(many.get()[entries[k]], game::gfx::gang_colour::recolour_rgb(0xD02020, std::uint8_t(4 + k)));
}

}  // namespace
