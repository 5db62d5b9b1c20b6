// The host's organiser entries over an organiser it opens itself.
#include <gtest/gtest.h>

#include "../views/plan/plan_fx.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/view/plan.hpp"
#include "game/loop/view_host.hpp"
#include "game/loop/wins/lt_list.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"

namespace {

TEST(HostOrganiser, OpensAnswersAndCloses) {
  auto v = game::loop::standard_views();
  game::session::Session s;
  EXPECT_FALSE(v->organiser_open());
  EXPECT_FALSE(v->org_is_hot_key(0x70, false));  // nothing open
  v->open_organiser(s);
  EXPECT_TRUE(v->organiser_open());
  v->org_set_page(9);
  EXPECT_TRUE(v->org_is_hot_key(0x70, false));
  EXPECT_FALSE(v->org_is_hot_key('Q', false));
  EXPECT_TRUE(v->org_is_hot_key('Q', true));
  EXPECT_EQ(v->org_cursor(10, 10), 9);  // nothing drawn yet: no button under the pointer
  EXPECT_EQ(v->org_hit(10, 10), -1);
  EXPECT_FALSE(v->org_modal_miss(10, 10));
  EXPECT_FALSE(v->org_keys_covered(10, 10));
  EXPECT_FALSE(v->org_edit_focus());
  EXPECT_EQ(v->org_enter(s), game::loop::OrgResult{});
  // Ctrl+Q asks to end the turn and leave: no fire needed.
  EXPECT_EQ(v->org_hot_key(s, 'Q', true, false), game::loop::OrgResult{});
  EXPECT_FALSE(v->org_take_new_world());
  EXPECT_EQ(v->org_take_sounds(), game::loop::OrgSounds{});  // nothing queued
  // Keys to the windows go to the team-name editor first: none is open, and
  // no window takes the key.
  v->org_key(s, game::loop::ViewHost::KeyTo::wins, 'a');
  EXPECT_FALSE(v->org_edit_focus());
  // A release with nothing pressed or dragged stays; the bench's tab switch
  // fires the gangs tab, which needs no page of another issue.
  EXPECT_EQ(v->org_release(s, 10, 10), game::loop::OrgResult{});
  v->org_fire_tab(s, 3);
  EXPECT_TRUE(v->organiser_open());
  v->close_organiser();
  v->org_key(s, game::loop::ViewHost::KeyTo::wins, 'a');  // nothing open: nothing
  EXPECT_FALSE(v->organiser_open());
}

TEST(HostOrganiser, AParkedOrganiserComesBackOnTheAnswerAndTheClipboardRoutes) {
  auto v = game::loop::standard_views();
  game::session::Session s;
  EXPECT_FALSE(v->park_organiser());  // nothing open
  v->unpark_organiser(s, game::loop::PickAnswer{1, 1, false, 0, false});
  EXPECT_FALSE(v->organiser_open());
  v->open_organiser(s);
  ASSERT_TRUE(v->park_organiser());
  EXPECT_FALSE(v->organiser_open());
  EXPECT_EQ(v->pick_prompt(), "");
  // The loop closes the view over the city before it hands the answer back.
  v->close_organiser();
  v->unpark_organiser(s, game::loop::PickAnswer{0, 0, false, 0, true});
  EXPECT_TRUE(v->organiser_open());
  // A closed clipboard takes neither keys nor characters; without a set-up
  // card the business panel's route takes none either.
  v->org_key(s, game::loop::ViewHost::KeyTo::clip, 40);
  EXPECT_FALSE(v->org_char(s, game::loop::ViewHost::KeyTo::clip, 'a'));
  v->org_key(s, game::loop::ViewHost::KeyTo::biz, 40);
  EXPECT_FALSE(v->org_char(s, game::loop::ViewHost::KeyTo::biz, 'a'));
  v->close_organiser();
  EXPECT_FALSE(v->org_char(s, game::loop::ViewHost::KeyTo::clip, 'a'));
  EXPECT_FALSE(v->org_char(s, game::loop::ViewHost::KeyTo::biz, 'a'));
}

TEST(HostOrganiser, TheWeekEndBoxOpensOnTheNewspaperWithoutADiplomacyBoxInAnEmptyCity) {
  auto v = game::loop::standard_views();
  game::session::Session s;
  v->open_diplomacy(s);
  EXPECT_TRUE(v->organiser_open());
  EXPECT_FALSE(v->org_modal_miss(0, 0));  // no box opened
}

TEST(HostOrganiser, TheStreetsLieutenantListOpensMovesAndCloses) {
  using game::loop::Win;
  auto v = game::loop::standard_views();
  game::loop::WindowStack st;
  game::session::Session s;
  s.world = test_support::tile_world(2, 2);
  const auto g = plan_fx::add_gang(s.world, 0);
  for (int i = 0; i < 2; ++i) plan_fx::member(s.world, plan_fx::Class::Lieutenant, g, "t1f_a", 0, 0);
  const game::gfx::Art art;
  EXPECT_EQ(game::loop::view::living_lieutenants(s), 2);
  EXPECT_EQ(st.count(Win::LtList), 0);
  game::loop::wins::open_lt_list(st, s, art, 800, 600, false);
  game::loop::wins::open_lt_list(st, s, art, 800, 600, false);  // in place of the open one
  ASSERT_EQ(st.count(Win::LtList), 1);
  EXPECT_EQ(st.zone(Win::LtList, 0, 440, 75), 402);
  auto geom = st.geom(Win::LtList, 0);
  ASSERT_TRUE(geom);
  EXPECT_EQ(geom->rect, (game::loop::popups::Place{400, 70, 78, 92}));
  geom->rect.x = 100;
  st.set_geom(Win::LtList, 0, *geom, true);
  EXPECT_EQ(st.place(Win::LtList, 0)->x, 100);
  game::gfx::Frame f(800, 600);
  st.draw(Win::LtList, f, art, s);
  // The list drops down, then its second row picks the overlay's lieutenant.
  game::loop::Window& list = *st.top(Win::LtList);
  EXPECT_EQ(list.press(s, art, 111, 166), (game::loop::WinPress{.taken = true}));
  EXPECT_EQ(list.press(s, art, 111, 161 + 3 + 14 + 5), (game::loop::WinPress{.taken = true}));
  EXPECT_EQ(s.plan_switches.lieutenant, 1u);
  st.held(111, 170);
  list.release(s, 111, 170);
  EXPECT_EQ(list.press(s, art, 700, 500), game::loop::WinPress{});
  EXPECT_EQ(list.press(s, art, 110, 75), (game::loop::WinPress{.taken = true, .close = true}));  // its close box
  st.close(s, Win::LtList, 0);
  EXPECT_EQ(st.count(Win::LtList), 0);
}

}  // namespace
