// The typing fields of the orders panel hold the keyboard: a hot key typed
// into the business panel or the clipboard's search is a letter of the
// search, not a page change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/organiser/base/input.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/orders/card_fx.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser {
namespace {

using money::BIZ_TABS;
using money::BizEntry;
using money::BizPanel;

struct EditFocus : ::testing::Test, card_fx::CardWorld {
  Organiser o = Organiser::make();

  EditFocus() {
    // A set-up job card with a business panel on the open orders panel.
    set(lists.lots.lots1, {{6, 6}});
    o.orders.card_open = true;
    orders::CardSel c = open(2);
    std::array<std::vector<BizEntry>, BIZ_TABS> tabs;
    tabs[0] = {{"Bar", 0, 3, 1}, {"Vet", 1, 3, 1}};
    if (c.biz) c.biz->panel = BizPanel::make(std::move(tabs));
    o.orders.ord.job_card = std::move(c);
    o.orders.targets = std::make_shared<const orders::TargetLists>(lists);
    // The vehicles button of a lieutenant page, which V fires.
    o.page = Page::Lieutenants;
    o.buttons.push_back({0, 0, 10, 10, Btn::of(Btn::Kind::Mode, 1)});
  }
  money::BizPanel& panel() { return o.orders.ord.job_card->biz->panel; }
};

TEST_F(EditFocus, AHotKeyTypedIntoEitherFieldIsALetter) {
  ASSERT_TRUE(o.orders.ord.job_card && o.orders.ord.job_card->biz);
  struct Case {
    const char* field;
    bool biz;  // else the clipboard's search
  } cases[] = {{"business panel", true}, {"clipboard search", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    panel().focus = c.biz;
    panel().typed.clear();
    o.orders.clip.is_open = !c.biz;
    o.orders.clip.typing = !c.biz;
    o.orders.clip.typed.clear();
    EXPECT_TRUE(o.edit_focus());
    EXPECT_FALSE(editor_focus(o));  // the other editors do not count it
    for (const std::uint32_t key : {std::uint32_t{'V'}, std::uint32_t{'C'}, std::uint32_t{'H'}})
      EXPECT_EQ(o.hot_key(s, key, false, false), std::nullopt) << char(key);
    EXPECT_EQ(o.people.res_mode, 0);  // no mode fired
    EXPECT_EQ(o.page, Page::Lieutenants);
    // The letter goes where the loop sends characters: the panel first.
    if (!money::biz_char_at(o.orders, o.faults, s, 'v', 24, 0)) {
      EXPECT_TRUE(orders::clip_char(o.orders, o.faults, 'v', 24));
    }
    EXPECT_EQ(c.biz ? panel().typed : o.orders.clip.typed, "v");
    EXPECT_EQ(c.biz ? o.orders.clip.typed : panel().typed, "");
  }
  // With neither field typing, V is the vehicles key again.
  panel().focus = false;
  o.orders.clip.typing = false;
  EXPECT_FALSE(o.edit_focus());
  EXPECT_EQ(o.hot_key(s, 'V', false, false), OrgOutcome::stay());
  EXPECT_EQ(o.page, Page::Resources);  // the vehicles mode
  EXPECT_EQ(o.people.res_mode, 1);
}

TEST_F(EditFocus, OnlyTheFieldsThatTakeTheTypingCount) {
  panel().focus = false;
  o.orders.clip.is_open = true;
  o.orders.clip.typing = false;  // open, its search not armed
  EXPECT_FALSE(o.edit_focus());
  o.orders.clip.is_open = false;
  o.orders.clip.typing = true;  // a closed clipboard types nothing
  EXPECT_FALSE(o.edit_focus());
  // The panel of a card no longer shown on the orders panel takes nothing.
  panel().focus = true;
  o.orders.card_open = false;
  EXPECT_FALSE(o.edit_focus());
  o.orders.card_open = true;
  EXPECT_TRUE(o.edit_focus());
  // The editors count for both questions.
  panel().focus = false;
  o.pages.options.edit.emplace();
  EXPECT_TRUE(o.edit_focus());
  EXPECT_TRUE(editor_focus(o));
}

}  // namespace
}  // namespace game::organiser
