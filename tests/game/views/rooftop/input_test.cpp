#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/views/rooftop/roof.hpp"

namespace {

using game::views::rooftop::Roof;
using plan_fx::Class;
using plan_fx::ObjId;

// A 4 x 4-block city whose tile (3, 0) is a building; the view at (4, 45).
struct RoofInput : ::testing::Test {
  sim::world::World w = test_support::tile_world(4, 4);
  Roof r = Roof::make(4, 45, 400, 300, 4, 4);
  void SetUp() override { test_support::tile_at(w, 3, 0).kind = 4; }
};

TEST_F(RoofInput, MadeWithItsMarginsAndMark) {
  EXPECT_EQ(r.map_w, 20);
  EXPECT_EQ(r.margin_x, 15);  // (400 / 20) / 2 + 1 = 11, up to 15
  EXPECT_EQ(r.margin_y, 10);  // 8, up to 10
  EXPECT_EQ(r.mark_w, 41);
  EXPECT_EQ(r.mark_h, 62);
  EXPECT_EQ(r.hover.tag, 2u);
}

TEST_F(RoofInput, PressBiasesAndTheFirstColumn) {
  // y - view_y + origin_y = 17: row 0 for a press, row 1 for select_tile_at.
  r.origin_x = 0, r.origin_y = 0;
  EXPECT_EQ(r.select_tile_at(4 + 60, 45 + 17), (std::pair<std::int32_t, std::int32_t>{3, 1}));
  EXPECT_EQ(r.press(w, 4 + 60, 45 + 17, false, 0), (Roof::Press{-1, 3, 0}));
  // Pressed again with the double flag: activate.
  EXPECT_EQ(r.press(w, 4 + 61, 45 + 10, true, 0), (Roof::Press{1, 3, 0}));
  // A street tile is no building.
  EXPECT_EQ(r.press(w, 4 + 20, 45, false, 0), (Roof::Press{}));
  // Scrolled into the margin: 19 pixels left of column 0 is column 0, 20 is nothing.
  test_support::tile_at(w, 0, 0).kind = 3;
  r.origin_x = -40;
  EXPECT_EQ(r.press(w, 4 + 40 - 19, 45, false, 0), (Roof::Press{-1, 0, 0}));
  EXPECT_EQ(r.press(w, 4 + 40 - 20, 45, false, 0), (Roof::Press{}));
  EXPECT_EQ(r.select_tile_at(4 + 40 - 19, 45), (std::pair<std::int32_t, std::int32_t>{-1, 0}));
}

TEST_F(RoofInput, LabelEdgesAndLifetime) {
  game::gfx::Art art;  // no glyphs: line height 12
  r.make_label(w, art, 4 + 398, 45 + 100, 3, 0, 1000);
  ASSERT_TRUE(r.label);
  const auto& l = *r.label;
  EXPECT_EQ(l.h, 18);
  EXPECT_EQ(l.x + l.w, 400);  // moved left to the view's right edge
  EXPECT_EQ(l.y, 100 - 12 - 11);
  r.make_label(w, art, 4 + 200, 45 + 5, 3, 0, 1000);
  EXPECT_EQ(r.label->y, 0);  // near the top: 0, not 4
  // A press exactly on the right and bottom edges hits the label.
  const Roof::Press p = r.press(w, 4 + r.label->x + r.label->w, 45 + r.label->y + r.label->h, false, 1000);
  EXPECT_EQ(p, (Roof::Press{1, 3, 0}));
  EXPECT_FALSE(r.label);
  r.make_label(w, art, 4 + 200, 45 + 100, 3, 0, 1000);
  r.tick(5000);
  EXPECT_TRUE(r.label);  // expiry at now is still shown
  r.tick(5001);
  EXPECT_FALSE(r.label);
}

TEST_F(RoofInput, StreetPlaceModeAndCentring) {
  r.hover.tag = 0;
  const Roof::Press p = r.press(w, 4 + 10, 45 + 10, false, 0);
  EXPECT_EQ(p.tag, 2);
  EXPECT_EQ(p.a, (10 + 41 / 2) * 96 / 20);
  EXPECT_EQ(r.hover.tag, 2u);
  // Near the map's corner the origin stops at its bound; the mark is still
  // placed around the point.
  r.centre_on(-5000, -5000, 1, 100);
  EXPECT_EQ(r.origin_x, -300);
  EXPECT_EQ(r.origin_y, -200);
  EXPECT_EQ(r.mark.x0, -5000 * 20 / 96 - 20);
  EXPECT_EQ(r.mark.expiry, 2100u);
  r.tick(2099);
  EXPECT_EQ(r.mark.active, 1u);
  r.tick(2100);
  EXPECT_EQ(r.mark.active, 0u);
  r.centre_on(200 * 96, 0, 0, 100);
  EXPECT_EQ(r.origin_x, 20 * (15 + 20) - 400);
}

TEST_F(RoofInput, AreaSelectionInTiles) {
  r.origin_x = 0, r.origin_y = 0;
  r.area_drag(-20, 50);  // left of the view: nothing starts
  EXPECT_EQ(r.area.active, 0u);
  r.area_drag(4 + 45, 45 + 30);
  r.area_drag(4 + 5, 45 + 70);
  EXPECT_EQ(r.area.x0, 4);
  EXPECT_EQ(r.area.x1, 4 + 59);
  const auto t = r.area_tiles();
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (Roof::TileRect{0, 1, 2, 3}));
  EXPECT_FALSE(r.area_tiles());  // ended
  // An empty map makes no area.
  Roof e = Roof::make(4, 45, 400, 300, 0, 0);
  e.area_drag(100, 100);
  EXPECT_FALSE(e.area_tiles());
}

TEST_F(RoofInput, LieutenantKeysCycleHisCrew) {
  const ObjId g = plan_fx::add_gang(w, 0);
  const ObjId lt = plan_fx::member(w, Class::Lieutenant, g, "t1f_a", 2, 2);
  const ObjId a = plan_fx::member(w, Class::Hood, lt, "type1c", 10, 10);
  const ObjId b = plan_fx::member(w, Class::Hood, lt, "type1c", 15, 5);
  (void)a, (void)b;
  std::vector<std::int32_t> xs;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(r.lt_key(w, 0));
    xs.push_back(r.origin_x);
  }
  const std::int32_t at2 = (2 * 96 + 48) * 20 / 96 - 200, at10 = (10 * 96 + 48) * 20 / 96 - 200,
                     at15 = (15 * 96 + 48) * 20 / 96 - 200;
  EXPECT_EQ(xs, (std::vector<std::int32_t>{at2, at10, at15, at2}));
  EXPECT_FALSE(r.lt_key(w, 1));
  EXPECT_FALSE(r.lt_key(w, 8));
}

TEST(RoofHelp, Pages) {
  using game::views::rooftop::help;
  EXPECT_EQ(help(9), 501);
  EXPECT_EQ(help(100), 1);
  EXPECT_EQ(help(102), 3);
  EXPECT_EQ(help(103), 0);
  EXPECT_EQ(help(104), 5);
  EXPECT_EQ(help(117), 18);
  EXPECT_EQ(help(118), 0);
  EXPECT_EQ(help(408), 84);
  EXPECT_EQ(help(412), 88);
  EXPECT_EQ(help(400), 0);
}

}  // namespace
