// The streets' lieutenant list over a small city.
#include <gtest/gtest.h>

#include "../views/plan/plan_fx.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/view/plan.hpp"
#include "game/loop/wins/lt_list.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"

namespace {

TEST(HostOrganiser, TheStreetsLieutenantListOpensMovesAndCloses) {
  using game::loop::Win;
  game::loop::WindowStack st;
  game::session::Session s;
  s.world = test_support::tile_world(2, 2);
  const auto g = plan_fx::add_gang(s.world, 0);
  for (int i = 0; i < 2; ++i) plan_fx::member(s.world, plan_fx::Class::Lieutenant, g, "t1f_a", 0, 0);
  const game::gfx::Art art;
  // Two living lieutenants give the list the second row that is picked further down.
  EXPECT_EQ(game::loop::view::living_lieutenants(s), 2);
  EXPECT_EQ(st.count(Win::LtList), 0);
  game::loop::wins::open_lt_list(st, s, art, 800, 600, false);
  game::loop::wins::open_lt_list(st, s, art, 800, 600, false);  // in place of the open one
  ASSERT_EQ(st.count(Win::LtList), 1);
  EXPECT_EQ(st.zone(Win::LtList, 0, 440, 75), 402);
  auto geom = st.geom(Win::LtList, 0);
  ASSERT_TRUE(geom);
  EXPECT_EQ(geom->rect, (game::loop::popups::Place{400, 70, 78, 92}));
  // geom is a copy, so the move takes effect only through set_geom. The presses below rely on it:
  // 111 lies 11 to the right of the new x of 100, but far to the left of the old 400.
  geom->rect.x = 100;
  st.set_geom(Win::LtList, 0, *geom, true);
  EXPECT_EQ(st.place(Win::LtList, 0)->x, 100);
  game::gfx::Frame f(800, 600);
  st.draw(Win::LtList, f, art, s);
  // The list drops down, then its second row picks the overlay's lieutenant.
  game::loop::Window& list = *st.top(Win::LtList);
  EXPECT_EQ(list.press(s, art, 111, 166), (game::loop::WinPress{.taken = true}));
  EXPECT_EQ(list.press(s, art, 111, 161 + 3 + 14 + 5), (game::loop::WinPress{.taken = true}));
  // Lieutenants are counted from 0, so the second row gives 1.
  EXPECT_EQ(s.plan_switches.lieutenant, 1u);
  st.held(111, 170);
  list.release(s, 111, 170);
  EXPECT_EQ(list.press(s, art, 700, 500), game::loop::WinPress{});
  // The press only reports that the window wants to close; it has no access to the stack, so the
  // caller has to close it there.
  EXPECT_EQ(list.press(s, art, 110, 75), (game::loop::WinPress{.taken = true, .close = true}));  // its close box
  st.close(s, Win::LtList, 0);
  EXPECT_EQ(st.count(Win::LtList), 0);
}

}  // namespace
