// The loop's street view: before it is made its calls do nothing and it
// answers none; made, it keeps the routing's switches, place and origin,
// and its order state outlives a new street window.
#include <gtest/gtest.h>

#include "game/loop/view/street.hpp"

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "support/street_world.hpp"

namespace {

namespace vs = game::views::street;
using game::loop::view::Street;

TEST(LoopStreet, UnmadeItTakesNothingAndAnswersNone) {
  Street st;
  game::session::Session s;
  const game::gfx::Art art;
  st.scroll(1, 2);
  st.toggle_flip();
  st.toggle_armed();
  st.place(10, 20);
  st.set_origin(5, 6);
  st.orders_clear(s);
  st.balloons_clear();
  st.hud_portrait_drop();
  EXPECT_FALSE(st.present());
  EXPECT_EQ(st.window(), nullptr);
  EXPECT_EQ(st.zoom(), 4);
  EXPECT_TRUE(st.picked().empty());
  EXPECT_FALSE(st.column_hit(10, 10, false));
  EXPECT_FALSE(st.column_tooltip(10, 10));
  EXPECT_FALSE(st.ear());
  EXPECT_FALSE(st.person_at(1, 1));
  EXPECT_EQ(st.to_screen(3, 4), (std::pair<std::int32_t, std::int32_t>{3, 4}));
  EXPECT_TRUE(st.glide_step());
  EXPECT_FALSE(st.press_column(413));
  EXPECT_FALSE(st.column_describe());
  EXPECT_FALSE(st.take_order_sound());
  EXPECT_FALSE(st.lt_key(s, art, 0, 0));
  EXPECT_EQ(st.map_click(s, art, 10, 10, false, false, 0, false), game::loop::view::StreetClick{});
}

// Without a street view there is no camera to name or describe: a fault of
// the caller, not a stop.
TEST(LoopStreet, TheTitleAndTheInfoNeedTheStreet) {
  Street st;
  game::session::Session s;
  EXPECT_DEATH((void)st.place_name(s), "the street view is asked for before it is made");
  EXPECT_DEATH((void)st.info(), "the street view is asked for before it is made");
}

TEST(LoopStreet, MadeItKeepsTheRoutingsSwitchesPlaceAndOrigin) {
  game::session::Session s;
  s.world = test_support::tile_world(6, 6);
  Street st;
  st.adopt(vs::Street::with_art({}, s.world, 400, 300), s);
  ASSERT_TRUE(st.present());
  ASSERT_NE(st.window(), nullptr);
  st.place(4, 45);
  st.set_origin(96, 40);
  auto i = st.info();
  EXPECT_EQ(i.screen, (game::loop::popups::Place{4, 45, 400, 300}));
  EXPECT_EQ(i.origin_x, 96);
  EXPECT_EQ(i.origin_y, 40);
  EXPECT_FALSE(i.armed);
  EXPECT_EQ(i.picked, 0);
  EXPECT_EQ(i.column_selected, -1);
  EXPECT_EQ(i.order, 255);
  st.toggle_armed();
  EXPECT_TRUE(st.info().armed);
  EXPECT_TRUE(st.info().flip_mode);
  st.toggle_cut();
  st.toggle_opts();
  EXPECT_FALSE(st.window()->centre_draw);
  EXPECT_FALSE(st.window()->centre_enable);
  st.set_cuts(true, std::nullopt);
  EXPECT_TRUE(st.window()->centre_draw);
  EXPECT_FALSE(st.window()->centre_enable);
  // The origin that centres on a point is asked without moving the view.
  const auto [cx, cy] = st.centred_origin(s, 3 * 96 * 5, 3 * 96 * 5);
  EXPECT_EQ(st.info().origin_x, 96);
  st.centre_on(s, 3 * 96 * 5, 3 * 96 * 5);
  EXPECT_EQ(st.info().origin_x, cx);
  EXPECT_EQ(st.info().origin_y, cy);
  // A scroll moves it by the asked amount within the city.
  st.scroll(8, 4);
  EXPECT_EQ(st.info().origin_x, cx + 8);
  EXPECT_EQ(st.info().origin_y, cy + 4);
  // A new street window keeps the order column's state.
  EXPECT_TRUE(st.press_column(413));
  st.adopt(vs::Street::with_art({}, s.world, 400, 300), s);
  EXPECT_TRUE(st.column_describe().has_value());
}

}  // namespace
