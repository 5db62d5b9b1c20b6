#include "game/organiser/money/business_table.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "support/org_exe.hpp"

namespace game::organiser::money {
namespace {

using accountant::AccBtn;
using bizsheet::BizBtn;
using Status = sim::economy::business_sheet::Status;

TEST(BusinessTableParts, FirstRowAndShortening) {
  // The first argument is the number of entries, the second the scroll. The result is held to the
  // last entry, so 40 of 12 gives 11, and an empty sheet gives 0.
  EXPECT_EQ(first_row(0, 5), 0u);
  EXPECT_EQ(first_row(12, 5), 5u);
  EXPECT_EQ(first_row(12, 40), 11u);
  // The limit counts bytes, not characters. In UTF-8 the accented letter takes two, so the first
  // text at six bytes keeps the space after it.
  auto at_most = [](std::size_t n) { return [n](const std::string& s) { return s.size() <= n; }; };
  EXPECT_EQ(shorten("Caf\xC3\xA9 Bar", at_most(6)), "Caf\xC3\xA9 ");
  // A two-byte character at the end goes whole.
  EXPECT_EQ(shorten("Caf\xC3\xA9", at_most(4)), "Caf");
  // A limit of 0 ends with the empty text.
  EXPECT_EQ(shorten("Caf\xC3\xA9", at_most(0)), "");
}

struct Table : ::testing::Test {
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  AccPage p = *AccPage::load(test_support::org_exe().bytes);
  std::vector<std::string> calls;
  TableLook look;
  std::uint32_t normal = 0, alert = 0;

  Table() {
    // Every glyph 2 pixels wide.
    inks_fx::block_font(art);
    oa.colours = inks_fx::ramp();
    // The two inks are looked up through the same ramp and page data the table is given, so the
    // tests need no fixed colour values.
    normal = oa.colours[row_colour(p.fin_labels[0].text.r800, 0)];
    alert = oa.colours[row_colour(p.fin_values[5].r800, 2)];
    look.colours = {0xC00000, 0xC10000, 0xC20000, 0xC30000, 0xC40000};
    // Writes the amount and the room it was given, so "m15/50" shows both that the figure is 15
    // and that the column offers 50 pixels.
    look.fit_money = [](std::int32_t v, std::int32_t limit) { return base::cat("m", v, "/", limit); };
    look.tri = [this](gfx::Frame&, std::int32_t x, std::int32_t y, bool down, std::uint32_t) {
      calls.push_back(base::cat("tri ", x, ",", y, down ? " down" : " up"));
    };
    look.paging = [this](gfx::Frame&, bool up, bool down) {
      calls.push_back(base::cat("paging ", int{up}, int{down}));
    };
  }
  std::int32_t w(std::string_view s) const { return gfx::Frame::text_width(art, s); }
  // Buttons and recorded calls are cleared first, so that a test drawing more than once sees just
  // the latest table. The week passed is 4, which the heading shows as "Week 5".
  std::vector<TableText> draw(const std::vector<TableEntry>& e, TableView v = {}) {
    o.buttons.clear();
    calls.clear();
    return business_table(o, f, art, oa, p, 4, e, v, look);
  }
  // Returns the first match or null. The pointer leads into the vector passed in, so that vector
  // must outlive it.
  static const TableText* find(const std::vector<TableText>& t, std::string_view s) {
    for (const TableText& x : t)
      if (x.text == s) return &x;
    return nullptr;
  }
};

TEST_F(Table, EmptySheetShowsZeroTotalsAndNoPaging) {
  const auto t = draw({});
  ASSERT_TRUE(find(t, "All businesses (0)"));
  EXPECT_EQ(find(t, "All businesses (0)")->x, 422);
  ASSERT_TRUE(find(t, "Week 5"));
  EXPECT_EQ(find(t, "Week 5")->x, 676 - w("Week 5"));
  ASSERT_TRUE(find(t, "No businesses"));
  EXPECT_EQ(find(t, "No businesses")->y, 538);
  std::size_t zeros = 0;
  // The row at y 512 holds the totals; counting there keeps other zero figures out.
  for (const TableText& x : t) zeros += x.text == "m0/50" && x.y == 512;
  EXPECT_EQ(zeros, 6u);
  EXPECT_FALSE(find(t, "TOTAL") == nullptr);
  // The triangle starts 10 pixels left of the sorted head, which ends at 738. The default view
  // sorts by profit.
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("tri ", 738 - w("Profit") - 10, ",104 down"), "paging 00"}));
  // Filter, close and the eight sort heads.
  ASSERT_EQ(o.buttons.size(), 10u);
  EXPECT_EQ(o.buttons[0].btn, Btn::sub(Btn::Kind::Acc, AccBtn::Biz, static_cast<std::int64_t>(BizBtn::Filter)));
  // The button reaches 4 pixels beyond the text on either side: it starts at 418, the text at 422.
  EXPECT_EQ(o.buttons[0].w, 422 + w("All businesses (0)") + 4 - 418);
  EXPECT_EQ(o.buttons[1].btn, Btn::sub(Btn::Kind::Acc, AccBtn::Biz, static_cast<std::int64_t>(BizBtn::Close)));
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(o.buttons[2 + k].btn.b, static_cast<std::int64_t>(BizBtn::Sort));
  }
  // Buttons follow the heads from left to right while c carries the sort key. The status column
  // has key 7 but comes second, so the profit head with key 6 is last.
  EXPECT_EQ(o.buttons[2].btn.c, 0);
  EXPECT_EQ(o.buttons[3].btn.c, 7);
  EXPECT_EQ(o.buttons[9].btn.c, 6);
  EXPECT_EQ(o.buttons[9].x, 738 - 53);
}

TEST_F(Table, RowsColumnsInksAndTotals) {
  // After the status come the debt, income, illegal, protection, wages, costs and skim. Bar makes
  // 30 - 10 - 5 = 15, and Deli 100 - 20 - 300 - 7 = -227. The debt of 40 stays out of Shop's
  // profit, which is 50.
  TableEntry a{"Bar", "Joe", Status{Status::Trading, 0}, 0, 0, 30, 0, 10, 5, 0};
  TableEntry b{"Deli", "", Status{Status::Closed, 0}, 0, 100, 0, 0, 20, 300, 7};
  TableEntry c{"Shop", "", Status{Status::Trading, 0}, 40, 50, 0, 0, 0, 0, 0};
  const auto t = draw({a, b, c});
  ASSERT_TRUE(find(t, "Bar - Joe"));
  EXPECT_EQ(find(t, "Bar - Joe")->y, 118);
  // Income 0 shows "-"; wages shown negated in the normal ink; a loss in
  // the alert ink.
  const TableText* dash = find(t, "-");
  ASSERT_TRUE(dash);
  EXPECT_EQ(dash->y, 134);
  EXPECT_EQ(dash->x, 473 - w("-"));
  ASSERT_TRUE(find(t, "m-10/50"));
  EXPECT_EQ(find(t, "m-10/50")->ink, normal);
  ASSERT_TRUE(find(t, "m15/50"));
  EXPECT_EQ(find(t, "m15/50")->ink, normal);
  ASSERT_TRUE(find(t, "m-227/50"));
  EXPECT_EQ(find(t, "m-227/50")->ink, alert);
  // A closed business's status and a debtor's owes text in the alert ink.
  ASSERT_TRUE(find(t, Status{Status::Closed, 0}.text()));
  EXPECT_EQ(find(t, Status{Status::Closed, 0}.text())->ink, alert);
  ASSERT_TRUE(find(t, "Owes $40"));
  EXPECT_EQ(find(t, "Owes $40")->ink, alert);
  EXPECT_EQ(find(t, Status{Status::Trading, 0}.text())->ink, normal);
  // Totals: owed, the six sums, the skim; the profit sum is a loss.
  ASSERT_TRUE(find(t, "Owed $40"));
  ASSERT_TRUE(find(t, "m150/50"));
  ASSERT_TRUE(find(t, "m-305/50"));
  const TableText* profit = nullptr;
  // The profits add up to -162. The search is tied to y 512 so that it finds the totals row.
  for (const TableText& x : t)
    if (x.y == 512 && x.text == base::cat("m", 15 - 227 + 50, "/50")) profit = &x;
  ASSERT_TRUE(profit);
  EXPECT_EQ(profit->ink, alert);
  ASSERT_TRUE(find(t, "1-3 of 3"));
  ASSERT_TRUE(find(t, "Skimmed $7"));
  EXPECT_EQ(find(t, "Skimmed $7")->x, 558);
}

TEST_F(Table, PagingAndTheSortMarks) {
  std::vector<TableEntry> e(12, TableEntry{"B", "", Status{}, 0, 1, 0, 0, 0, 0, 0});
  // Eleven entries fill one page exactly, so neither arrow is on.
  auto t = draw(std::vector<TableEntry>(e.begin(), e.begin() + 11));
  EXPECT_TRUE(find(t, "1-11 of 11"));
  EXPECT_EQ(calls.back(), "paging 00");
  // The view lists scroll, filter, sort key and direction. The twelfth entry turns the down arrow
  // on.
  t = draw(e, {0, 1, 3, false});
  EXPECT_TRUE(find(t, "Run by the gang (12)"));
  EXPECT_TRUE(find(t, "1-11 of 12"));
  // Column 3 ascending: the triangle points down (smallest first on a
  // money column), beside its head.
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("tri ", 579 - w("Protect") - 10, ",104 down"), "paging 01"}));
  // Scroll 5 shows entries 6 to 12 and leaves just the way up. Filter 9 is read as protection.
  t = draw(e, {5, 9, 7, true});
  EXPECT_TRUE(find(t, "Protection (12)"));
  EXPECT_TRUE(find(t, "6-12 of 12"));
  EXPECT_EQ(find(t, "Status")->ink, alert);
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("tri ", 726 - w("Status"), ",88 down"), "paging 10"}));
}

TEST_F(Table, LongNamesLoseTheirEnd) {
  const std::string long_name(200, 'x');
  const auto t = draw({TableEntry{long_name, "", Status{}, 0, 1, 0, 0, 0, 0, 0}});
  const std::string status = Status{}.text();
  // Name and status share 308 pixels. The expected name is shortened here one character at a time,
  // apart from the table's own code.
  std::string fit = long_name;
  while (w(fit) > 308 - w(status)) fit.pop_back();
  EXPECT_TRUE(find(t, fit));
  EXPECT_LT(fit.size(), long_name.size());
}

// A font too wide for the columns cuts each head to its column, so that
// no head reaches into the one on its left; the sort mark follows the cut.
TEST_F(Table, WideHeadsAreCutToTheirColumns) {
  art.text_font.assign(256, {std::vector<std::uint8_t>(4, 1), 12, 2, 0, 0, 0, 0});
  // The third value of the view selects sort key 2, the illegal column, whose head has index 1 in
  // the list below.
  const auto t = draw({}, {0, 0, 2, false});
  const std::string heads[] = {"Income", "Illegal", "Protect", "Wages", "Costs", "Profit"};
  std::string sorted;
  for (std::int32_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(heads[k]);
    const TableText* h = nullptr;
    // A cut head cannot be found by its full text, so it is recognised by its right edge: 473 for
    // the first column and 53 more for each one after it.
    for (const TableText& x : t)
      if (x.y == 99) h = x.x + w(x.text) == 473 + 53 * k ? &x : h;
    ASSERT_TRUE(h);
    EXPECT_EQ(heads[k].rfind(h->text, 0), 0u);
    EXPECT_LT(h->text.size(), heads[k].size());
    // The head starts at least 2 pixels right of where the column before it ends.
    EXPECT_GE(h->x, 473 + 53 * (k - 1) + 2);
    if (k == 1) sorted = h->text;
  }
  EXPECT_EQ(calls.front(), base::cat("tri ", 526 - w(sorted) - 10, ",104 down"));
}

}  // namespace
}  // namespace game::organiser::money
