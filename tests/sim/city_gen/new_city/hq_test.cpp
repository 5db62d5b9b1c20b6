/*
 * Builds small tile maps by hand and checks how a headquarters site is found on them. The search
 * takes a start point from a map cell, moves from it with random draws, and then accepts or
 * refuses a block by its kind, style, business class, centre and distance to headquarters already
 * placed. The helpers lay out the map and lookup context, and the tests then change a few tiles to
 * reach one rule at a time. Where draws matter, a second generator with the same seed serves as
 * the reference.
 */
#include "sim/city_gen/new_city/hq.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/world/map.hpp"

namespace {

namespace hq = sim::city_gen::new_city::hq;
using sim::core::rng::GameRng;
using sim::world::map::Map;
using Xy = hq::Xy;

// Width and height count blocks of 5 by 5 tiles, so map_of(8, 4) has 32 blocks and 800 tiles.
Map map_of(std::int32_t w, std::int32_t h) {
  Map m;
  m.width = w;
  m.height = h;
  m.blocks.assign(static_cast<std::size_t>(w * h), {});
  m.tiles.assign(static_cast<std::size_t>(w * 5 * h * 5), {});
  return m;
}

// Takes tile coordinates, not block coordinates, and checks no bounds: an x past the row's end
// lands in the next row.
sim::world::map::Tile& at(Map& m, std::int32_t x, std::int32_t y) {
  return m.tiles[static_cast<std::size_t>(y * m.width * 5 + x)];
}

constexpr std::int32_t FIRST = 100;

// Types count from FIRST: type FIRST + 2 has class 2, and a style of 48 to 63 turns that into
// business class 15 through row 3 of the table.
hq::HqContext context() {
  hq::HqContext c;
  c.first_business_type = FIRST;
  c.class_of_type.assign(10, 0);
  c.class_of_type[1] = 1;
  c.class_of_type[2] = 2;
  c.class_of_type[3] = 3;
  c.class_table.assign(4, {});
  c.class_table[3] = {0, 14, 15, 18};  // style 48 to 63
  return c;
}

// Both the kind and the type matter: the same kind with type FIRST + 58 is not a landmark.
void landmark(Map& m, std::int32_t x, std::int32_t y) {
  at(m, x, y).kind = 3;
  at(m, x, y).building_type = FIRST + 57;
}

// Block (bx, by) holds a headquarters of kind 9 at its tile (1, 1): block kind
// 0, style 50, centre of kind 1.
void hq_block(Map& m, std::int32_t bx, std::int32_t by, std::uint8_t style = 50) {
  auto& b = m.blocks[static_cast<std::size_t>(by * m.width + bx)];
  b.block_type = 0;
  b.land_value = style;
  at(m, 5 * bx + 1, 5 * by + 1).kind = 9;
  at(m, 5 * bx + 2, 5 * by + 2).kind = 1;
}

TEST(StartCell, LandmarksOrTheCellsMiddle) {
  auto m = map_of(8, 4);
  // The map is 8 * 5 = 40 tiles wide but only 4 * 5 = 20 high, yet the frame is 32 high.
  EXPECT_EQ(hq::frame(m), (std::pair{40, 32}));
  // A quadrant without landmarks gives no start point, whereas eight-cells 16 and 19 below fall
  // back to their middle.
  EXPECT_FALSE(hq::start_cell(m, context(), 0));
  // Eight-cell 16 of a 40 x 32 frame: columns 0 to 9, rows 0 to 15.
  EXPECT_EQ(hq::start_cell(m, context(), 16), (Xy{((0 + 10) * 5 - 5) / 2 + 2, ((0 + 16) * 5 - 5) / 2 + 2}));
  // Cell 19 is three columns right of 16. Integer division makes its point (345 / 2 + 2, 75 / 2 +
  // 2) = (174, 39).
  EXPECT_EQ(hq::start_cell(m, context(), 19), (Xy{((30 + 40) * 5 - 5) / 2 + 2, ((0 + 16) * 5 - 5) / 2 + 2}));
  landmark(m, 1, 1);
  landmark(m, 4, 6);
  // This kind counts as a landmark here without any building type being set.
  at(m, 2, 9).kind = 8;
  at(m, 2, 9).sub44 = 2;
  // A part whose anchor is a landmark counts at its own place.
  at(m, 9, 2).kind = 3;
  at(m, 9, 2).anchor = sim::world::map::TilePos{1, 1};
  // Another type or kind does not count.
  at(m, 3, 3).kind = 3;
  at(m, 3, 3).building_type = FIRST + 58;
  // The mean is cut to whole tiles: x is 16 / 4 = 4 and y is 18 / 4 = 4. If (3, 3) counted too, x
  // would become 19 / 5 = 3.
  EXPECT_EQ(hq::start_cell(m, context(), 0), (Xy{(1 + 4 + 2 + 9) / 4, (1 + 6 + 9 + 2) / 4}));
  // Cell 1 (columns 20 to 40) holds none.
  EXPECT_FALSE(hq::start_cell(m, context(), 1));
}

TEST(FindHq, DistancesToPlacedHeadquarters) {
  struct Case {
    const char* name;
    std::uint64_t cell;
    std::int32_t block;
    bool found;
  };
  const Case cases[] = {
      {"quadrant, 10 blocks", 0, 10, false}, {"quadrant, 11 blocks", 0, 11, true},
      {"eight-cell, 3 blocks", 16, 3, false}, {"eight-cell, 4 blocks", 16, 4, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto m = map_of(12, 2);
    // Cell 0 needs this landmark to have a start point at all; without one the search would fail
    // for a reason other than distance.
    landmark(m, 0, 0);
    hq_block(m, k.block, 1);
    const std::vector<Xy> placed{{4, 4}};  // block (0, 0)
    const auto spot = hq::find_hq(m, context(), k.cell, placed);
    ASSERT_EQ(spot.has_value(), k.found);
    if (k.found) {
      // For block 11 this is tile (56, 6), centre (57, 7) and business class 0.
      EXPECT_EQ(*spot, (hq::HqSpot{5 * k.block + 1, 6, 5 * k.block + 2, 7, 0}));
    }
    // With no headquarters placed, the same block is found in every case, so the refusals above
    // come from the distance alone.
    EXPECT_TRUE(hq::find_hq(m, context(), k.cell, {}));
  }
}

TEST(FindHq, BlockStylesClassesAndCentres) {
  struct Case {
    const char* name;
    std::uint32_t kind;
    std::uint8_t style;
    std::uint8_t tile_kind;
    std::uint16_t type;  // from the first business type
    std::uint8_t centre;
    std::optional<std::int16_t> cls;
  };
  // The style limits are exclusive: 48 and 63 fail while 49 and 62 pass. Of the classes the table
  // can give here, 0 and 15 are accepted, 14 and 18 refused.
  const Case cases[] = {
      {"kind 0, style 48", 0, 48, 9, 0, 1, std::nullopt},
      {"kind 0, style 49", 0, 49, 9, 0, 1, 0},
      {"kind 3, style 62", 3, 62, 9, 0, 1, 0},
      {"kind 0, style 63", 0, 63, 9, 0, 1, std::nullopt},
      {"kind 15, style 81", 15, 81, 9, 0, 1, 0},
      {"kind 18, style 95", 18, 95, 9, 0, 1, std::nullopt},
      {"kind 4", 4, 50, 9, 0, 1, std::nullopt},
      {"class 14", 0, 50, 3, 1, 1, std::nullopt},
      {"class 15", 0, 50, 3, 2, 1, 15},
      {"class 18", 0, 50, 3, 3, 1, std::nullopt},
      {"centre of kind 9", 0, 50, 9, 0, 9, std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto m = map_of(4, 4);
    landmark(m, 0, 0);
    auto& b = m.blocks[5];  // block (1, 1)
    b.block_type = k.kind;
    b.land_value = k.style;
    at(m, 6, 6).kind = k.tile_kind;
    at(m, 6, 6).building_type = static_cast<std::uint16_t>(FIRST + k.type);
    at(m, 7, 7).kind = k.centre;
    const auto spot = hq::find_hq(m, context(), 0, {});
    ASSERT_EQ(spot.has_value(), k.cls.has_value());
    if (k.cls) {
      EXPECT_EQ(spot->business_class, *k.cls);
    }
  }
}

TEST(FindHq, TheMoveIsRecorded) {
  auto m = map_of(4, 4);
  landmark(m, 0, 0);
  hq_block(m, 1, 1);
  GameRng rng{99}, twin{99};
  hq::StartMove move;
  // The trace holds pointers, so the generator and the move must outlive the call.
  const auto spot = hq::find_hq_near(m, context(), 0, {}, hq::Trace{&rng, 3, &move});
  EXPECT_EQ(move.rng_before, 99u);
  EXPECT_EQ(move.rng_after, rng.state);
  EXPECT_EQ(move.from_x, 0);
  // Replaying the move from (0, 0), the lone landmark's tile, with the same seed and the same 3
  // must give an equal record and leave the twin in the same state.
  EXPECT_EQ(move, hq::start_move(m, 0, 0, 3, twin));
  EXPECT_EQ(rng, twin);
  EXPECT_GT(rng.drawn, 0u);
  EXPECT_FALSE(move.tiles.empty());
  EXPECT_TRUE(spot);
}

TEST(Controllers, KindsAnchorsAreasAndExclusions) {
  auto m = map_of(2, 2);
  at(m, 0, 1).kind = 3;
  at(m, 0, 2).kind = 3;
  at(m, 0, 2).anchor = sim::world::map::TilePos{0, 1};
  at(m, 1, 0).kind = 9;
  at(m, 2, 0).kind = 7;  // sub44 0
  for (std::int32_t x = 3; x <= 4; ++x)
    for (std::int32_t y = 0; y <= 1; ++y) {
      at(m, x, y).kind = 7;
      at(m, x, y).sub44 = 2;
    }
  at(m, 5, 5).kind = 9;
  at(m, 6, 6).kind = 7;
  at(m, 6, 6).sub44 = 1;
  const std::vector<Xy> excluded{{5, 5}};
  // Tile (0, 2) folds into its anchor (0, 1), the 2 by 2 area gives just its first corner (3, 0),
  // the kind 7 tile with sub44 1 gives nothing, and (5, 5) is excluded. The order is by x first,
  // then y.
  EXPECT_EQ(hq::controllers(m, excluded), (std::vector<Xy>{{0, 1}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST(AttitudePass, DistancesDrawsAndWidths) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t dx;
    bool draws;
    std::size_t m;
  };
  // The step m is the distance in fortieths of the map's width in tiles, rounded down: at width
  // 80, 109 * 40 / 400 gives 10 and 110 gives 11.
  const Case cases[] = {
      {"on the centre", 40, 0, true, 0},   {"5 tiles", 40, 5, true, 1},
      {"54 tiles", 40, 54, true, 10},      {"55 tiles: 11 fortieths", 40, 55, false, 11},
      {"narrow counts as 40", 10, 55, false, 11}, {"80 wide, 109 tiles", 80, 109, true, 10},
      {"80 wide, 110 tiles", 80, 110, false, 11},
  };
  // A holds the modulus of the draw and B the weight, both by step. They end at step 10, so step
  // 11 must take the branch without a draw.
  static constexpr std::array<std::int32_t, 11> A = {50, 60, 70, 80, 90, 100, 100, 110, 110, 120, 120};
  static constexpr std::array<std::int32_t, 11> B = {100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameRng rng{5}, twin{5};
    const std::vector<Xy> tiles{{200 + k.dx, 10}};
    const auto got = hq::attitude_pass(tiles, 200, 10, k.width, 32, rng);
    ASSERT_EQ(got.size(), 1u);
    if (k.draws) {
      EXPECT_EQ(got[0].value, static_cast<std::int32_t>(twin.next() % static_cast<std::uint32_t>(A[k.m])));
      EXPECT_EQ(got[0].weight, B[k.m]);
      EXPECT_EQ(rng.drawn, 1u);
    } else {
      EXPECT_EQ(got[0].value, -static_cast<std::int32_t>(k.m));
      EXPECT_EQ(got[0].weight, 0);
      EXPECT_EQ(rng.drawn, 0u);
    }
    // Equal states show that a near tile uses exactly one draw and a far tile leaves the generator
    // untouched.
    EXPECT_EQ(rng, twin);
  }
}

TEST(MapTileAnchor, ByKind) {
  auto m = map_of(2, 2);
  at(m, 1, 1).kind = 3;
  at(m, 1, 1).anchor = sim::world::map::TilePos{0, 0};
  at(m, 2, 1).kind = 9;
  at(m, 3, 1).kind = 4;
  EXPECT_EQ(hq::map_tile_anchor(m, 1, 1), (Xy{0, 0}));
  EXPECT_EQ(hq::map_tile_anchor(m, 2, 1), (Xy{2, 1}));
  EXPECT_EQ(hq::map_tile_anchor(m, 3, 1), (Xy{3, 1}));
  // A position outside the 10 by 10 map comes back unchanged.
  EXPECT_EQ(hq::map_tile_anchor(m, -4, 30), (Xy{-4, 30}));
  EXPECT_EQ(hq::quadrant_of(1, 2), 3u);
}

}  // namespace
