/*
 * Checks the plan's overlay logic without drawing: how switches combine, which colour each overlay
 * gives a block, whose edge is shown at a blink phase, which event icon a block gets and how
 * lieutenants' areas are painted. The switch state is a plain value passed to the functions, and a
 * Chain is built from the world, the overlay bits and those switches before its colours are read.
 * The area tests share a fixture with two lieutenants whose bit grids cover the same 4 x 3 blocks.
 */
#include <gtest/gtest.h>

#include "game/views/plan/overlays.hpp"
#include "plan_fx.hpp"
#include "sim/map/plan_overlay.hpp"

namespace {

using namespace game::views::plan;
using plan_fx::Class;
using plan_fx::ObjId;

// Turns overlay numbers into a switch mask. Each number indexes OVERLAY_BITS directly, so it must
// lie within that table.
std::uint32_t bits(std::initializer_list<std::uint32_t> ns) {
  std::uint32_t s = 0;
  for (auto n : ns) s |= OVERLAY_BITS[n];
  return s;
}

// The cases show three groups. Overlays 1, 3, 4 and 5 replace one another, 7 and 8 replace one
// another, and 2, 6 and 9 are independent. Number 0 clears the overlays but keeps foreign bits,
// and the out-of-range number 11 changes nothing.
TEST(PlanOverlays, SwitchingRules) {
  // `before` and `after` are bit masks, while `overlay` is a plain overlay number.
  struct Case {
    std::uint32_t before;
    std::uint32_t overlay;
    std::uint32_t after;
  };
  const std::uint32_t all = bits({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Case cases[] = {
      {bits({1, 5}), 3, bits({3})},
      {bits({1, 2, 6, 9}), 4, bits({2, 4, 6, 9})},
      {bits({7}), 8, bits({8})},
      {bits({8, 1}), 7, bits({7, 1})},
      {bits({1, 7}), 2, bits({1, 2, 7})},
      {bits({3, 8}), 6, bits({3, 6, 8})},
      {bits({3, 8}), 9, bits({3, 8, 9})},
      {bits({3, 8}), 3, bits({8})},  // on goes off, nothing else
      {all | 0x80000007u, 0, 0x80000007u},
      {0x5u, 11, 0x5u},
  };
  for (const Case& c : cases) EXPECT_EQ(toggle(c.before, c.overlay), c.after) << c.before << " " << c.overlay;
  // The list has a fixed order of its own, not the numeric one.
  EXPECT_EQ(listed(all), (std::vector<std::uint8_t>{2, 6, 7, 1, 3, 4, 8, 5, 9}));
}

TEST(PlanOverlays, ModeFilterAndLieutenantSwitches) {
  PlanSwitches s;
  EXPECT_EQ(mode(s), 0);
  EXPECT_EQ(s.filter, -1);
  // Out-of-range modes are reduced rather than refused: 4 reads back as 1 and 255 as 0, their
  // remainders by 3.
  set_mode(s, 4);
  EXPECT_EQ(mode(s), 1);
  set_mode(s, 255);
  EXPECT_EQ(mode(s), 0);
  set_filter(s, 12);
  EXPECT_EQ(s.filter, 12);
  auto w = test_support::tile_world(2, 2);
  const ObjId g = plan_fx::add_gang(w, 0);
  std::vector<ObjId> lts;
  for (int i = 0; i < 3; ++i) lts.push_back(plan_fx::member(w, Class::Lieutenant, g, "t1f_a", 0, 0));
  // The chosen number may exceed the list and is reduced when the lieutenant is looked up, as the
  // list can shrink between the two.
  set_lieutenant(s, 7);
  EXPECT_EQ(selected_lieutenant(w, s), lts[1]);  // 7 mod 3
  set_lieutenant(s, 0);
  // Steps wrap in both directions: with three lieutenants, 0 - 2 becomes 1, and 1 - 2 becomes 2.
  step_lieutenant(s, w, -2);
  EXPECT_EQ(s.lieutenant, 1u);
  step_lieutenant(s, w, -2);
  EXPECT_EQ(s.lieutenant, 2u);
  // A dead lieutenant leaves the list.
  w.dead.insert(lts[0]);
  EXPECT_EQ(lieutenants(w, 0), (std::vector<std::uint32_t>{lts[1], lts[2]}));
  EXPECT_EQ(lieutenants(w, 5), std::vector<std::uint32_t>{});
  // Two holders of switches do not share them.
  const PlanSwitches other;
  EXPECT_EQ(other, PlanSwitches{});
  // The default choice is number 0, which now means lts[1], because the dead lts[0] no longer
  // takes a place.
  EXPECT_EQ(selected_lieutenant(w, other), lts[1]);
}

TEST(PlanOverlays, ColourPlanesAtTheirBoundaries) {
  sim::map::plan_overlay::BlockOverlay r;
  // 255 marks a block without a security value and gives no colour. Other values are halved and
  // masked to three bits, so 16 wraps round to entry 0 and 6 gives entry 3.
  r.security = 255;
  EXPECT_EQ(block_colour(3, r, CLASS_INKS, -1, 0), std::nullopt);
  r.security = 16;
  EXPECT_EQ(block_colour(3, r, CLASS_INKS, -1, 0), 124);  // T[(16 >> 1) & 7] = T[0]
  r.security = 6;
  EXPECT_EQ(block_colour(3, r, CLASS_INKS, -1, 0), 4);
  // An unknown block hides its attitude, however high it is.
  r.known = false, r.attitude = 200;
  EXPECT_EQ(block_colour(4, r, CLASS_INKS, -1, 0), std::nullopt);
  r.known = true;
  EXPECT_EQ(block_colour(4, r, CLASS_INKS, -1, 0), 3);  // 200 >> 5 = 6
  // Zero heat suppresses the colour even at the highest level.
  r.heat = 0, r.heat_level = 255;
  EXPECT_EQ(block_colour(5, r, CLASS_INKS, -1, 0), std::nullopt);
  r.heat = 1;
  EXPECT_EQ(block_colour(5, r, CLASS_INKS, -1, 0), 3);
  EXPECT_EQ(block_colour(1, r, CLASS_INKS, -1, 0), std::nullopt);
  // Land: the block's own byte in steps of 32.
  auto w = test_support::tile_world(4, 1);
  // Divided by 32 these give entries 1, 2, 5 and 7. 63 and 64 sit on either side of a step.
  const std::uint8_t land[4] = {63, 64, 160, 255};
  for (std::size_t i = 0; i < 4; ++i) w.game.city.blocks.get_mut(i)->land_value = land[i];
  const Chain c = Chain::make(w, bits({1}), CLASS_INKS, {});
  ASSERT_TRUE(c.has(1));
  EXPECT_FALSE(c.has(3));
  EXPECT_FALSE(c.lieutenant);
  EXPECT_EQ(c.rest(0), 124);
  EXPECT_EQ(c.rest(1), 8);
  EXPECT_EQ(c.rest(2), 247);
  EXPECT_EQ(c.rest(3), 3);
  EXPECT_EQ(c.rest(4), std::nullopt);
  EXPECT_EQ(c.rest(0, 3), std::nullopt);
  // A drawing's chain holds the blocks of its rectangle alone, clipped to
  // the city.
  const Chain shown = Chain::make_in(w, bits({1}), CLASS_INKS, {}, BlockRect{1, -1, 2, 5});
  EXPECT_EQ(shown.rest(0), std::nullopt);
  EXPECT_EQ(shown.rest(1), 8);
  EXPECT_EQ(shown.rest(2), 247);
  EXPECT_EQ(shown.rest(3), std::nullopt);
}

TEST(PlanOverlays, EdgeColourByBlinkPhase) {
  // Two gangs share the top edge of block 0; a third has only its left edge.
  const std::vector<std::vector<std::uint8_t>> planes = {{0x01}, {0x00}, {0x05}};
  const std::uint32_t want_top[8] = {0, 2, 2, 0, 2, 2, 0, 2};  // first at or after phase mod 3
  // At phase 1 the search starts at gang 1, which has no top edge, and so moves on to gang 2. At
  // phase 3 it starts again at gang 0.
  for (std::uint32_t ph = 0; ph < 8; ++ph) EXPECT_EQ(edge_owner(planes, 0, 0x01, ph), want_top[ph]) << ph;
  EXPECT_EQ(edge_owner(planes, 0, 0x04, 0), 2u);
  EXPECT_EQ(edge_owner(planes, 0, 0x08, 0), std::nullopt);
  EXPECT_EQ(edge_owner(planes, 5, 0x01, 0), std::nullopt);  // beyond the planes
  // Bit 0x01 is the top edge, a 32 x 2 strip, and 0x80 is the 2 x 2 corner at the bottom right.
  EXPECT_EQ(edge_rects(0x81), (std::vector<EdgeRect>{{0, 0, 32, 2}, {30, 30, 2, 2}}));
  // Edge inks of the plan beside the message logs' table.
  EXPECT_EQ(EDGE_INKS, (std::array<std::uint8_t, 4>{188, 8, 123, 209}));
  auto w = test_support::tile_world(1, 1);
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = std::uint32_t(i * 0x10101);
  for (int i = 0; i < 4; ++i) plan_fx::add_gang(w, std::uint8_t(i));
  // The lookup goes through two tables: gang 0 has colour 1, and EDGE_INKS[1] is 8. Index 5 wraps
  // to gang 1, whose colour 3 gives 209.
  w.gang_colours = {1, 3, 0, 2, 0, 0, 0, 0};
  EXPECT_EQ(plane_rgb(w, 0, EDGE_INKS, table), table[8]);
  EXPECT_EQ(plane_rgb(w, 1, EDGE_INKS, table), table[209]);
  EXPECT_EQ(plane_rgb(w, 5, EDGE_INKS, table), table[209]);  // j & 3
}

TEST(PlanOverlays, EventIconOrder) {
  auto w = test_support::tile_world(1, 1);
  EXPECT_EQ(events(w, 0), std::nullopt);
  EXPECT_EQ(events(w, 1), std::nullopt);
  // Tile 24 is visited last, tile 0 first; tile 20 just before tile 1.
  test_support::tile_at(w, 0, 0).base.hot_spots = 0x02;
  EXPECT_EQ(events(w, 0), 7);
  test_support::tile_at(w, 4, 4).base.hot_spots = 0x40;
  // The last flagged tile visited decides, so tile 24 replaces the icon of tile 0.
  EXPECT_EQ(events(w, 0), 4);
  test_support::tile_at(w, 4, 4).base.hot_spots = 0;
  test_support::tile_at(w, 1, 0).base.hot_spots = 0x04;  // tile 1
  test_support::tile_at(w, 0, 4).base.hot_spots = 0x01;  // tile 20, before tile 1
  EXPECT_EQ(events(w, 0), 5);
  test_support::tile_at(w, 1, 0).base.hot_spots = 0x47;  // 0x02 wins within a tile
  EXPECT_EQ(events(w, 0), 7);
}

struct Areas : ::testing::Test {
  sim::world::World w = test_support::tile_world(4, 3);
  ObjId gang = 0, first = 0, second = 0;
  PlanSwitches switches;
  void SetUp() override {
    gang = plan_fx::add_gang(w, 0);
    first = plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 0, 0);
    second = plan_fx::member(w, Class::Lieutenant, gang, "t1f_a", 0, 0);
    for (ObjId l : {first, second}) {
      auto& g = w.obj_mut(l).data.get<Class::Lieutenant>()->grid;
      g.w = 4, g.h = 3;
      // One bit per block: 4 * 3 = 12 cells fit in two bytes.
      g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0));
    }
    for (auto& b : w.game.city.blocks.iter_mut()) b.presence[0] = 1;
  }
  // Scans row by row, so expected lists must be ordered by y and then x.
  std::vector<std::pair<int, int>> cells(ObjId l) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        if (area_cell(w, l, x, y)) out.emplace_back(x, y);
    return out;
  }
};

TEST_F(Areas, PaintingClampsSkipsOthersAndUndoes) {
  // The second lieutenant holds (1, 1); block (2, 0) is not the player's.
  EXPECT_EQ(paint_area(w, second, 1, 1, 1, 1), 1u);
  w.game.city.blocks.get_mut(2)->presence[0] = 0;
  EXPECT_EQ(paint_area(w, first, -5, -5, 1, 1), 3u);  // clamped to (0, 0) .. (1, 1)
  EXPECT_EQ(cells(first), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}));
  // The corners clamp to (2, 0) .. (3, 2), six blocks, of which one is skipped. Painting flips
  // cells, so the same call again undoes it and reports the same count.
  EXPECT_EQ(paint_area(w, first, 2, 0, 9, 9), 5u);  // (2, 0) skipped
  EXPECT_EQ(paint_area(w, first, 2, 0, 9, 9), 5u);
  EXPECT_EQ(paint_area(w, first, -5, -5, 1, 1), 3u);
  EXPECT_TRUE(cells(first).empty());
  EXPECT_EQ(cells(second), (std::vector<std::pair<int, int>>{{1, 1}}));
  // Backwards corners paint nothing; no lieutenant reports 0.
  EXPECT_EQ(paint_area(w, first, 3, 0, 0, 0), 0u);
  EXPECT_EQ(paint_area(w, gang, 0, 0, 3, 2), 0u);
  // Cells outside the lieutenant's grid are never flipped.
  w.obj_mut(first).data.get<Class::Lieutenant>()->grid.w = 2;
  // Row 2 spans four blocks of the city, but the grid is now two wide, so just (0, 2) and (1, 2)
  // flip.
  EXPECT_EQ(paint_area(w, first, 0, 2, 3, 2), 2u);
}

TEST_F(Areas, TheLieutenantPlaneShowsTheSelectedArea) {
  paint_area(w, second, 3, 2, 3, 2);
  set_lieutenant(switches, 1);
  const Chain c = Chain::make(w, OVERLAY_BITS[6], CLASS_INKS, switches);
  ASSERT_TRUE(c.lieutenant);
  ASSERT_EQ(c.lieutenant->size(), 12u);
  // Block (3, 2) has index 3 + 2 * 4 = 11, and 255 marks a cell of the area.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ((*c.lieutenant)[i], i == 11 ? std::optional<std::uint8_t>(255) : std::nullopt);
  // Without lieutenants the plane holds nothing.
  w.dead.insert(first), w.dead.insert(second);
  const Chain none = Chain::make(w, OVERLAY_BITS[6], CLASS_INKS, switches);
  ASSERT_TRUE(none.lieutenant);
  for (const auto& e : *none.lieutenant) EXPECT_FALSE(e);
}

}  // namespace
