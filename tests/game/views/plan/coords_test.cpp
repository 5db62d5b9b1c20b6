#include <gtest/gtest.h>

#include "game/views/plan/coords.hpp"
#include "plan_fx.hpp"

namespace {

using namespace game::views::plan;

TEST(PlanCoords, PlanPixelsTruncateTowardZero) {
  EXPECT_EQ(plan_px(0, 200), 6);  // offset clamped to 95
  EXPECT_EQ(plan_px(-1, 0), -6);
  EXPECT_EQ(plan_px(5, 0), 32);
  EXPECT_EQ(plan_px(1, 95), 12);
}

TEST(PlanCoords, PlaceAtBlocksAndTiles) {
  const auto w = test_support::tile_world(3, 2);
  EXPECT_EQ(place_at(w, -1, 0).kind, 2);
  EXPECT_EQ(place_at(w, 0, -1).kind, 2);
  EXPECT_EQ(place_at(w, 3 * 32, 0).kind, 2);
  EXPECT_EQ(place_at(w, 0, 2 * 32).kind, 2);
  EXPECT_EQ(place_at(w, 3 * 32 - 1, 0), (PlanFocus{0, 2, 0, 14, 0}));
  EXPECT_EQ(place_at(w, 32, 31), (PlanFocus{0, 1, 0, 5, 4}));
}

TEST(PlanCoords, ViewLimits) {
  const auto w = test_support::tile_world(10, 4);  // 320 x 128 plan pixels
  struct Case {
    std::int32_t w, h, ox, oy, want_x, want_y;
  };
  const Case cases[] = {
      // Wider and higher than the plan: centred whatever the offset.
      {400, 200, 999, -999, -40, -36},
      // Narrower: (w / 64) * 32 + 32 past either edge.
      {128, 64, -500, -500, -96, -64},
      {128, 64, 5000, 5000, 320 - 128 + 96, 128 - 64 + 64},
      {128, 64, 10, 20, 10, 20},
      {63, 64, -100, 0, -32, 0},
  };
  for (const Case& c : cases) {
    View v{0, 0, c.w, c.h, c.ox, c.oy};
    v.clamp(w);
    EXPECT_EQ(v.off_x, c.want_x) << c.w;
    EXPECT_EQ(v.off_y, c.want_y) << c.h;
  }
  View v{10, 20, 128, 64, 0, 0};
  v.centre(100, 31, w);
  EXPECT_EQ(v.off_x, 36);
  EXPECT_EQ(v.off_y, -1);
  Point p;
  EXPECT_FALSE(v.to_plan(9, 20, p));
  EXPECT_FALSE(v.to_plan(138, 20, p));
  ASSERT_TRUE(v.to_plan(137, 83, p));
  EXPECT_EQ(p, (Point{127 + 36, 63 - 1}));
}

TEST(PlanCoords, PlayerGangAndColourSlots) {
  auto w = test_support::tile_world(1, 1);
  EXPECT_EQ(player_gang_number(w), 255u);
  plan_fx::add_gang(w, 0);
  plan_fx::add_gang(w, 1);
  plan_fx::add_gang(w, 6);
  w.player_gang = 9;  // clamped to the last slot
  EXPECT_EQ(player_gang_number(w), 6u);
  w.gang_colours = {3, 2, 1, 7, 0, 0, 0, 0};
  // Four slots or fewer: masked to 0 to 3, a slot number of 4 or more
  // reading the slot's own byte.
  EXPECT_EQ(gang_colour(w, 0), 3);
  EXPECT_EQ(gang_colour(w, 1), 2);
  EXPECT_EQ(gang_colour(w, 2), 1);  // number 6: byte of slot 2 & 3
  for (std::uint8_t n = 3; n < 8; ++n) plan_fx::add_gang(w, n);
  w.gang_colours = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(gang_colour(w, 2), 6);
  EXPECT_EQ(gang_colour(w, 7), 7);
}

}  // namespace
