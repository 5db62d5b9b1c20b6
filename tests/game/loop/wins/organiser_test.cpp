// The organiser window's answers over an organiser it opens itself.
#include "game/loop/wins/organiser.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/session/session.hpp"

namespace {

using KeyTo = game::loop::OrgWindow::KeyTo;

TEST(OrganiserWin, OpensAnswersAndCloses) {
  auto o = game::loop::standard_organiser();
  game::session::Session s;
  EXPECT_FALSE(o->is_open());
  EXPECT_FALSE(o->is_hot_key(0x70, false));  // nothing open
  o->open(s, false);
  EXPECT_TRUE(o->is_open());
  o->set_page(9);
  EXPECT_TRUE(o->is_hot_key(0x70, false));
  EXPECT_FALSE(o->is_hot_key('Q', false));
  EXPECT_TRUE(o->is_hot_key('Q', true));
  EXPECT_EQ(o->cursor(10, 10), 9);  // nothing drawn yet: no button under the pointer
  EXPECT_EQ(o->hit(10, 10), -1);
  EXPECT_FALSE(o->modal_miss(10, 10));
  EXPECT_FALSE(o->keys_covered(10, 10));
  EXPECT_FALSE(o->edit_focus());
  EXPECT_EQ(o->enter(s), game::loop::OrgResult{});
  // Ctrl+Q asks to end the turn and leave: no fire needed.
  EXPECT_EQ(o->hot_key(s, 'Q', true, false), game::loop::OrgResult{});
  EXPECT_FALSE(o->take_new_world());
  EXPECT_EQ(o->take_sounds(), game::loop::OrgSounds{});  // nothing queued
  // Keys to the windows go to the team-name editor first: none is open, and
  // no window takes the key.
  o->key(s, KeyTo::wins, 'a');
  EXPECT_FALSE(o->edit_focus());
  // A release with nothing pressed or dragged stays; the bench's tab switch
  // fires the gangs tab, which needs no page of another issue.
  EXPECT_EQ(o->release(s, 10, 10), game::loop::OrgResult{});
  o->fire_tab(s, 3);
  EXPECT_TRUE(o->is_open());
  o->close();
  o->key(s, KeyTo::wins, 'a');  // nothing open: nothing
  EXPECT_FALSE(o->is_open());
}

TEST(OrganiserWin, AParkedOrganiserComesBackOnTheAnswerAndTheClipboardRoutes) {
  auto o = game::loop::standard_organiser();
  game::session::Session s;
  EXPECT_FALSE(o->park());  // nothing open
  o->unpark(s, game::loop::PickAnswer{1, 1, false, 0, false});
  EXPECT_FALSE(o->is_open());
  o->open(s, false);
  ASSERT_TRUE(o->park());
  EXPECT_FALSE(o->is_open());
  EXPECT_EQ(o->pick_prompt(), "");
  // The loop closes the view over the city before it hands the answer back.
  o->close();
  o->unpark(s, game::loop::PickAnswer{0, 0, false, 0, true});
  EXPECT_TRUE(o->is_open());
  // A closed clipboard takes neither keys nor characters; without a set-up
  // card the business panel's route takes none either.
  o->key(s, KeyTo::clip, 40);
  EXPECT_FALSE(o->key_char(s, KeyTo::clip, 'a'));
  o->key(s, KeyTo::biz, 40);
  EXPECT_FALSE(o->key_char(s, KeyTo::biz, 'a'));
  o->close();
  EXPECT_FALSE(o->key_char(s, KeyTo::clip, 'a'));
  EXPECT_FALSE(o->key_char(s, KeyTo::biz, 'a'));
}

TEST(OrganiserWin, TheWeekEndBoxOpensOnTheNewspaperWithoutADiplomacyBoxInAnEmptyCity) {
  auto o = game::loop::standard_organiser();
  game::session::Session s;
  o->open_diplomacy(s, false);
  EXPECT_TRUE(o->is_open());
  EXPECT_FALSE(o->modal_miss(0, 0));  // no box opened
}

// The space bar: nothing without an organiser; on the maps page it flips
// the page's enlarged switch.
TEST(OrganiserWin, TheSpaceBarNeedsAnOpenOrganiser) {
  auto o = game::loop::standard_organiser();
  game::session::Session s;
  o->space();
  EXPECT_FALSE(o->is_open());
  o->open(s, false);
  o->set_page(8);  // the maps page
  o->space();
  EXPECT_TRUE(o->is_open());
}

}  // namespace
