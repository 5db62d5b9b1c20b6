// The rooftop view: closed it answers nothing; open, an area dragged on it
// paints the selected lieutenant's area, and a second drag restores it.
#include <gtest/gtest.h>

#include "game/loop/view/rooftop.hpp"

#include "game/loop/view/plan.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace {

using plan_fx::Class;
namespace vp = game::views::plan;

// No RoofState is opened here, so the drag and the centring have nothing to act on, and callers
// must test each answer before using it.
TEST(Rooftop, ClosedItTakesNothingAndAnswersNone) {
  game::loop::view::Rooftop r;
  r.area_drag(1, 2);
  r.centre_on(10, 10, true, 0);
  EXPECT_EQ(r.state(), nullptr);
  EXPECT_FALSE(r.area_tiles());
  EXPECT_FALSE(r.in_area(1, 2));
  EXPECT_FALSE(r.label());
  EXPECT_FALSE(r.take());
}

TEST(Rooftop, ADragPaintsTheSelectedLieutenantsAreaAndASecondRestoresIt) {
  game::session::Session s;
  s.world = test_support::tile_world(4, 4);
  const auto gang = plan_fx::add_gang(s.world, 0);
  plan_fx::member(s.world, Class::Lieutenant, gang, "t1f_a", 0, 0);
  const auto lt = plan_fx::member(s.world, Class::Lieutenant, gang, "t1f_a", 0, 0);
  auto& g = s.world.obj_mut(lt).data.get<Class::Lieutenant>()->grid;
  g.w = 4, g.h = 4;
  // Sixteen cells fit in two bytes at one bit each, and all start clear, so a set cell can only
  // come from the painting below.
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0));
  for (auto& b : s.world.game.city.blocks.iter_mut()) b.presence[0] = 1;
  // The index counts from zero: 1 picks the second lieutenant added, the one whose grid was just
  // sized.
  vp::set_lieutenant(s.plan_switches, 1);

  game::loop::view::RoofState st;
  st.screen = game::loop::popups::Place{0, 0, 400, 300};
  st.map_tx = 20, st.map_ty = 20, st.margin_x = 15, st.margin_y = 10;
  game::loop::view::Rooftop r;
  r.open(st);
  ASSERT_TRUE(r.state());
  EXPECT_EQ(game::loop::view::selected_lieutenant(s), lt);
  // Both passes share one world and one view. The first area_drag of a pass starts the area and
  // the second finishes it, so the next pass begins a fresh drag.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    r.area_drag(110, 10);  // tile (5, 0), block (1, 0)
    EXPECT_TRUE(r.state()->area_dragging);
    r.area_drag(250, 150);  // tile (12, 7), block (2, 1)
    EXPECT_TRUE(r.in_area(200, 100));
    const auto a = r.area_tiles();
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (game::loop::view::RoofArea{5, 0, 12, 7}));
    EXPECT_FALSE(r.state()->area_dragging);
    // Painting takes blocks, five tiles to a side: tiles 5..12 by 0..7 become blocks 1..2 by 0..1,
    // four cells. The count is 4 in both passes, since clearing a cell counts like setting it.
    EXPECT_EQ(game::loop::view::paint_area(s, a->x0 / 5, a->y0 / 5, a->x1 / 5, a->y1 / 5), 4u);
    const bool on = pass == 0;
    for (std::int32_t y = 0; y < 4; ++y)
      for (std::int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(vp::area_cell(s.world, lt, x, y), on && x >= 1 && x <= 2 && y <= 1) << x << "," << y;
  }
  // Taken out, it hands back its placement and is closed.
  const auto taken = r.take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->margin_x, 15);
  EXPECT_EQ(r.state(), nullptr);
}

}  // namespace
