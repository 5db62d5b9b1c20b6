/*
 * Turns key presses into organiser actions and checks both halves: the pure decoding of a key code
 * with its ctrl and fan flags, then hot_key on an organiser that has never been painted. A nullopt
 * answer leaves the key to someone else, such as the main loop or a text field, while
 * OrgOutcome::stay() means it was swallowed, even if nothing changed. With no painting to fill
 * them, the tests set the page, buttons and tab keys by hand. Where a key stands in for a click, a
 * copy of the organiser fires the button and the two results are compared.
 */
#include "game/organiser/base/hotkeys.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"

namespace game::organiser {
namespace {

using hotkeys::HotKey;
using HK = HotKey::Kind;

TEST(HotKeys, Decoding) {
  struct Case {
    // Digits and letters use their upper-case ASCII codes. A page index is the key less 0x70, so
    // 0x77 gives 7 and 0x78 falls past the end; a tab index is the key less 0x31, so 0x38 gives 7.
    std::uint32_t key;
    bool ctrl, fan;
    std::optional<HotKey> want;
  } cases[] = {
      {0x70, false, false, HotKey{HK::Page, 0}},    {0x77, false, false, HotKey{HK::Page, 7}},
      {0x78, false, false, std::nullopt},           {0x31, false, false, HotKey{HK::LtTab, 0}},
      {0x38, false, false, HotKey{HK::LtTab, 7}},   {0x39, false, false, std::nullopt},
      {'C', false, false, HotKey{HK::Clipboard}},   {'H', false, false, HotKey{HK::Hoods}},
      {'V', false, false, HotKey{HK::Vehicles}},    {'W', false, false, HotKey{HK::Mode2}},
      {'L', true, false, HotKey{HK::LoadPanel}},    {'L', false, false, std::nullopt},
      {'S', true, false, HotKey{HK::SavePanel}},    {'S', false, false, std::nullopt},
      {'Q', true, false, HotKey{HK::Quit}},         {'Q', false, false, std::nullopt},
      {'A', false, false, std::nullopt},            {'A', false, true, HotKey{HK::Verb, 3, 1}},
      {'E', false, true, HotKey{HK::Verb, 2, 2}},   {'I', false, true, HotKey{HK::Verb, 2, 1}},
      {'P', false, true, HotKey{HK::Verb, 0, 3}},   {'R', false, true, HotKey{HK::Verb, 1, 3}},
      {'C', false, true, HotKey{HK::Clipboard}},
  };
  for (const Case& c : cases) EXPECT_EQ(HotKey::of_ed(c.key, c.ctrl, c.fan), c.want) << c.key << " " << c.ctrl;
  // Groups 0 to 3 exist; asking for group 4 must give an empty group.
  EXPECT_EQ(hotkeys::verb_group(0).size(), 7u);
  EXPECT_EQ(hotkeys::verb_group(3).back(), 23);
  EXPECT_TRUE(hotkeys::verb_group(4).empty());
}

struct Keys : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  std::vector<std::string> calls;
  std::optional<OrgOutcome> key(std::uint32_t k, bool ctrl = false, bool covered = false) {
    return o.hot_key(s, k, ctrl, covered);
  }
};

TEST_F(Keys, NotHandledSwallowedAndQuit) {
  EXPECT_EQ(key('Q'), std::nullopt);  // reaches the main loop
  EXPECT_EQ(key(0x70, false, true), OrgOutcome::stay());  // the pointer is on the organiser's own
  o.pages.options.edit.emplace();
  EXPECT_EQ(key(0x70), std::nullopt);  // a text field holds the keyboard
  // Ctrl+Q is then judged with no text field open, and it leaves its request in save_on_end and
  // end_turn, as the outcome itself is still stay.
  o.pages.options.edit.reset();
  EXPECT_EQ(key('Q', true), OrgOutcome::stay());
  EXPECT_TRUE(o.save_on_end);
  EXPECT_EQ(o.end_turn, 4);
}

TEST_F(Keys, KeysWhoseButtonIsNotThereStay) {
  o.page = Page::Accountant;
  EXPECT_EQ(key(0x71), OrgOutcome::stay());  // F2: already the accountant page
  EXPECT_EQ(key('C'), OrgOutcome::stay());   // no clipboard button drawn
  EXPECT_EQ(key('H'), OrgOutcome::stay());   // not a money-page key
  o.page = Page::Lieutenants;
  // Key 0x33 decodes to tab index 2, which finds this entry, but the entry holds no button to
  // fire.
  o.tab_keys.push_back({2, std::nullopt});
  EXPECT_EQ(key(0x33), OrgOutcome::stay());  // tab 3 stands for no button
  EXPECT_EQ(key('W'), OrgOutcome::stay());
  o.page = Page::News;
  EXPECT_EQ(key('V'), OrgOutcome::stay());
}

TEST_F(Keys, SavePanelAlreadyOpenDoesNothingMore) {
  o.page = Page::Options;
  o.pages.options.panel = pages::OptPanel::Save;
  // The placements still open close: the orders panel, the law card and the clipboard.
  o.orders.card_open = true;
  // These are opened beforehand so that their closing proves the key was acted on, although the
  // panel itself stays at Save.
  o.money.law_card.emplace();
  o.orders.clip.is_open = true;
  EXPECT_EQ(key('S', true), OrgOutcome::stay());
  EXPECT_EQ(o.pages.options.panel, pages::OptPanel::Save);
  EXPECT_FALSE(o.orders.card_open);
  EXPECT_FALSE(o.money.law_card);
  EXPECT_FALSE(o.orders.clip.is_open);
}

TEST_F(Keys, OrderVerbsNeedTheOrdersTabOnScreen) {
  // With fan set, 'A' decodes to a verb instead of nothing, so stay here comes from the missing
  // orders button, and further down from the wrong page.
  o.fan = true;
  EXPECT_EQ(key('A'), OrgOutcome::stay());
  o.page = Page::Gangs;
  o.buttons.push_back({0, 0, 1, 1, Btn::of(Btn::Kind::Rep, REP_ORDERS)});
  EXPECT_EQ(key('A'), OrgOutcome::stay());  // not a lieutenant page
}

TEST_F(Keys, F2OnTheNewspaperFiresTheAccountantTabAsItsClickDoes) {
  o.page = Page::News;
  o.tail_pending = true;  // the lieutenant pages' tail takes it after the click
  // Copied after tail_pending is set and before the key is pressed, so both organisers start
  // equal. The key 0x71 decodes to page 1, the same index as Btn::nav(1).
  Organiser clicked = o;
  EXPECT_EQ(key(0x71), OrgOutcome::stay());
  EXPECT_EQ(o.page, Page::Accountant);
  EXPECT_EQ(clicked.fire(s, Btn::nav(1), 0, 0), OrgOutcome::stay());
  EXPECT_EQ(clicked.page, o.page);
  EXPECT_EQ(clicked.people, o.people);
  EXPECT_EQ(o.money.acc_side, 7);  // both entered the accountant page afresh
  EXPECT_EQ(clicked.money.acc_side, 7);
  EXPECT_FALSE(o.tail_pending);
  EXPECT_FALSE(clicked.tail_pending);
}

}  // namespace
}  // namespace game::organiser

namespace game::organiser {
namespace {

// The load and save keys open their panels as the options tab and the
// panel button do.
TEST(PageHotKeys, LoadAndSaveKeysOpenThePanelsAsTheirClicks) {
  for (const bool save : {false, true}) {
    session::Session s;
    Organiser o = Organiser::make();
    o.page = Page::Options;
    // A slot already chosen must be forgotten when either panel opens, by key or by click.
    o.pages.options.chosen_slot = 3;
    o.pages.options.test_sfx = true;
    Organiser clicked = o;
    EXPECT_EQ(o.hot_key(s, save ? 'S' : 'L', true, false), OrgOutcome::stay());
    const pages::OptPanel want = save ? pages::OptPanel::Save : pages::OptPanel::Load;
    EXPECT_EQ(clicked.fire(s, Btn::pg(pages::PgBtn::panel(want)), 0, 0), OrgOutcome::stay());
    EXPECT_EQ(o.pages.options.panel, want);
    // Comparing the whole options state also catches a field that just one of the two routes
    // changes.
    EXPECT_EQ(o.pages.options, clicked.pages.options);
    EXPECT_FALSE(o.pages.options.chosen_slot);
  }
}

}  // namespace
}  // namespace game::organiser
