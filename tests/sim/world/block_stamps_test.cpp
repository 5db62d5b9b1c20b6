#include "sim/world/block_stamps.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sim/world/map.hpp"

namespace {

namespace city = formats::save::city;
using sim::world::BlockStamps;

city::Blocks grid(std::size_t n) { return city::Blocks::from(std::vector<city::Block>(n)); }

// catch_up() hands every block stamped since, once and in ascending order,
// whether the grid still lists its stamps or the walk compares them all.
TEST(BlockStamps, CatchUpHandsEachStampedBlockOnce) {
  struct Case {
    const char* name;
    std::vector<std::size_t> stamped;  // in this order
    std::size_t repeat = 1;            // each stamp so many times
    bool whole = false;                // first every block at once
    std::vector<std::size_t> handed;
    std::size_t size = 80;  // blocks in the grid
  };
  // The grid's list serves while it is short against the grid: the cases of
  // one to three stamps and the last one read it, the others compare every
  // stamp.
  const std::vector<Case> cases = {
      {"nothing", {}, 1, false, {}},
      {"the first block", {0}, 1, false, {0}},
      {"far apart, out of order, with repeats", {64, 5, 63, 5, 40}, 1, false, {5, 40, 63, 64}},
      {"both sides of a run's end and the last block", {79, 32, 31}, 1, false, {31, 32, 79}},
      {"more stamps than the grid lists", {70, 3}, city::Blocks::STAMP_LOG, false, {3, 70}},
      {"listed, out of order, with repeats", {300, 5, 299, 5, 40}, 1, false, {5, 40, 299, 300}, 400},
  };
  for (const auto& c : cases) {
    auto blocks = grid(c.size);
    BlockStamps s;
    EXPECT_FALSE(s.follows(blocks)) << c.name;
    s.take(blocks);
    ASSERT_TRUE(s.follows(blocks)) << c.name;
    for (std::size_t j : c.stamped)
      for (std::size_t r = 0; r < c.repeat; ++r) blocks.get_mut(j)->land_value ^= 1;
    std::vector<std::size_t> handed;
    const bool any = s.catch_up(blocks, [&](std::size_t j) { handed.push_back(j); });
    EXPECT_EQ(handed, c.handed) << c.name;
    EXPECT_EQ(any, !c.handed.empty()) << c.name;
    EXPECT_EQ(s.stamps(), blocks.stamps()) << c.name;
    EXPECT_TRUE(s.current(blocks)) << c.name;
    // Caught up: nothing more to hand.
    EXPECT_FALSE(s.catch_up(blocks, [&](std::size_t) { ADD_FAILURE() << c.name; })) << c.name;
  }
  // A stamp of the whole grid hands every block.
  auto blocks = grid(40);
  BlockStamps s;
  s.take(blocks);
  (void)blocks.iter_mut();
  std::size_t handed = 0;
  EXPECT_TRUE(s.catch_up(blocks, [&](std::size_t j) { EXPECT_EQ(j, handed++); }));
  EXPECT_EQ(handed, 40u);
}

// catch_up_tiles() hands each stamped block once, in ascending order, with
// the tiles its writes named joined, however long the list; a block write or
// a list that no longer reaches back names every tile.
TEST(BlockStamps, CatchUpTilesJoinsTheTilesOfEachBlock) {
  constexpr std::uint32_t ALL = city::Blocks::ALL_TILES;
  constexpr std::size_t WHOLE = 99;  // a write of the whole block
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> writes;  // block, tile or WHOLE
    std::size_t repeat;
    std::vector<std::pair<std::size_t, std::uint32_t>> handed;
  };
  const std::vector<Case> cases = {
      {"one tile", {{5, 3}}, 1, {{5, 1u << 3}}},
      {"tiles of two blocks, out of order", {{60, 24}, {5, 0}, {60, 1}, {5, 0}}, 1,
       {{5, 1u << 0}, {60, 1u << 24 | 1u << 1}}},
      {"a tile, then its whole block", {{7, 2}, {7, WHOLE}, {8, 4}}, 1, {{7, ALL}, {8, 1u << 4}}},
      {"a list long against the grid", {{1, 3}, {2, 4}}, 60, {{1, 1u << 3}, {2, 1u << 4}}},
      {"more writes than the grid lists", {{70, 3}, {3, 9}}, city::Blocks::STAMP_LOG, {{3, ALL}, {70, ALL}}},
  };
  for (const auto& c : cases) {
    auto blocks = grid(80);
    BlockStamps s;
    s.take(blocks);
    for (std::size_t r = 0; r < c.repeat; ++r)
      for (const auto& [j, k] : c.writes) {
        if (k == WHOLE)
          blocks.get_mut(j);
        else
          blocks.tile_mut(j, k)->kind ^= 1;
      }
    std::vector<std::pair<std::size_t, std::uint32_t>> handed;
    EXPECT_TRUE(s.catch_up_tiles(blocks, [&](std::size_t j, std::uint32_t t) { handed.emplace_back(j, t); }))
        << c.name;
    EXPECT_EQ(handed, c.handed) << c.name;
    EXPECT_EQ(s.stamps(), blocks.stamps()) << c.name;
    EXPECT_FALSE(s.catch_up_tiles(blocks, [&](std::size_t, std::uint32_t) { ADD_FAILURE() << c.name; })) << c.name;
    // The joined tiles start afresh: a later write hands only its own.
    blocks.tile_mut(c.handed.front().first, 11);
    handed.clear();
    s.catch_up_tiles(blocks, [&](std::size_t j, std::uint32_t t) { handed.emplace_back(j, t); });
    EXPECT_EQ(handed, (std::vector<std::pair<std::size_t, std::uint32_t>>{{c.handed.front().first, 1u << 11}}))
        << c.name;
  }
}

TEST(BlockStamps, AnotherGridOrSizeIsNotFollowed) {
  auto blocks = grid(6);
  BlockStamps s;
  s.take(blocks);
  const city::Blocks copy(blocks);  // same content, new identity
  EXPECT_FALSE(s.follows(copy));
  blocks.push(city::Block{});
  EXPECT_FALSE(s.follows(blocks));
  EXPECT_FALSE(s.current(blocks));
}

// The door table of the shared map against the assets' signed bytes.
TEST(BlockStamps, DoorTablesCompareByTheirBytes) {
  using sim::world::map::AssetDoors;
  using sim::world::map::Doors;
  struct Case {
    const char* name;
    Doors have;
    AssetDoors assets;
    bool same;
  };
  const std::vector<Case> cases = {
      {"both empty", {}, {}, true},
      {"no door is 255 against -1", {{255, 2, 0, 255}, {1, 1, 1, 1}}, {{-1, 2, 0, -1}, {1, 1, 1, 1}}, true},
      {"the last byte differs", {{255, 2, 0, 255}, {1, 1, 1, 1}}, {{-1, 2, 0, -1}, {1, 1, 1, 2}}, false},
      {"127 against -1", {{127, 0, 0, 0}}, {{-1, 0, 0, 0}}, false},
      {"one entry more", {{0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sim::world::map::same_doors(c.have, c.assets), c.same) << c.name;
    if (c.same) {
      EXPECT_EQ(sim::world::map::doors_of(c.assets), c.have) << c.name;
    }
  }
}

}  // namespace
