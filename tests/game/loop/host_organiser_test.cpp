// The host's organiser entries over an organiser it opens itself.
#include <gtest/gtest.h>

#include "game/loop/view_host.hpp"
#include "game/session/session.hpp"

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
  // A release with nothing pressed or dragged stays; the bench's tab switch
  // fires the gangs tab, which needs no page of another issue.
  EXPECT_EQ(v->org_release(s, 10, 10), game::loop::OrgResult{});
  v->org_fire_tab(s, 3);
  EXPECT_TRUE(v->organiser_open());
  v->close_organiser();
  EXPECT_FALSE(v->organiser_open());
}

TEST(HostOrganiser, TheWeekEndBoxOpensOnTheNewspaperWithoutADiplomacyBoxInAnEmptyCity) {
  auto v = game::loop::standard_views();
  game::session::Session s;
  v->open_diplomacy(s);
  EXPECT_TRUE(v->organiser_open());
  EXPECT_FALSE(v->org_modal_miss(0, 0));  // no box opened
}

}  // namespace
