#include "game/organiser/base/reports/state.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"

namespace game::organiser::reports {
namespace {

// The frame and the hot keys read the one shared panel state.
TEST(RepUiState, StandardEntriesReadTheSharedState) {
  Organiser o = Organiser::make();
  EXPECT_FALSE(o.reports.ui.card_open());
  EXPECT_FALSE(o.reports.ui.orders_shown());
  o.reports.ui.card = true;
  o.reports.ui.mode = 1;
  EXPECT_TRUE(o.reports.ui.card_open());
  EXPECT_TRUE(o.reports.ui.orders_shown());
  o.reports.ui.mode = 2;
  EXPECT_FALSE(o.reports.ui.orders_shown());

  struct Case {
    bool open;
    std::uint8_t cat, asked;
    bool shown;
  };
  const Case cases[] = {{false, 0, 0, false}, {true, 0, 0, true}, {true, 2, 2, true}, {true, 2, 3, false}};
  for (const Case& k : cases) {
    o.reports.ui.cat_open = k.open;
    o.reports.ui.cat = k.cat;
    EXPECT_EQ(o.reports.ui.category_shown(k.asked), k.shown) << int(k.cat) << " " << int(k.asked);
  }
}

// Without a job card the frame copies no marks from it.
TEST(RepUiState, NoJobCardGivesNoMarks) {
  Organiser o = Organiser::make();
  const orders::CardMarks m = orders::card_marks(o.orders);
  EXPECT_FALSE(m.case_row);
  EXPECT_FALSE(m.memo);
}

// A page change keeps the panel's views: a staff page's mode and tab as that
// page's copy; the lieutenant pages' view as it was before the button, put
// back when they are entered again.
TEST(RepUiState, PageChangesKeepTheViews) {
  Organiser o = Organiser::make();
  session::Session s;
  RepUi shown;
  shown.mode = 1;
  shown.tab_open = true;
  shown.tab = 3;
  shown.list = std::vector<std::uint32_t>{4, 6};
  shown.selection = 1;
  shown.scroll = 2;
  shown.extra = 5;
  shown.card = true;
  o.reports.ui = shown;
  // A staff page keeps its own mode and open tab, not the lieutenants' panel.
  o.money.orders_view = true;
  o.money.staff_tab = 4;
  RepUi staff;
  staff.mode = 1;
  staff.tab_open = true;
  staff.tab = 4;
  for (const Page from : {Page::Lawyer, Page::Accountant, Page::Gangs}) {
    o.reports.law_memo.reset();
    o.reports.acc_memo.reset();
    staff_view_leave(o.reports, o.money, from);
    EXPECT_EQ(o.reports.law_memo, from == Page::Lawyer ? std::optional<RepUi>(staff) : std::nullopt);
    EXPECT_EQ(o.reports.acc_memo, from == Page::Accountant ? std::optional<RepUi>(staff) : std::nullopt);
  }
  o.money.orders_view = false;
  o.money.staff_tab.reset();
  staff_view_leave(o.reports, o.money, Page::Lawyer);
  EXPECT_EQ(o.reports.law_memo, std::optional<RepUi>(RepUi{}));

  // Nothing kept yet: entering puts nothing back.
  lt_view_keep(o.reports, false);
  EXPECT_EQ(o.reports.ui, shown);
  // Saved as it was before the button (`seen`), then cleared; mode and
  // the further byte stay.
  o.reports.seen = view_of(shown);
  o.reports.ui.selection = 0;
  lt_view_keep(o.reports, true);
  EXPECT_EQ(o.reports.lt_memo, std::optional<View>(view_of(shown)));
  EXPECT_EQ(view_of(o.reports.ui), View{});
  EXPECT_FALSE(o.reports.ui.card);
  EXPECT_EQ(o.reports.ui.mode, 1);
  EXPECT_EQ(o.reports.ui.extra, 5);
  lt_view_keep(o.reports, false);
  EXPECT_EQ(o.reports.ui, shown);
  // A kept view without a list puts no card back.
  o.reports.lt_memo = View{true, 2, std::nullopt, 0, 0};
  lt_view_keep(o.reports, false);
  EXPECT_TRUE(o.reports.ui.tab_open);
  EXPECT_FALSE(o.reports.ui.card);
}

}  // namespace
}  // namespace game::organiser::reports
