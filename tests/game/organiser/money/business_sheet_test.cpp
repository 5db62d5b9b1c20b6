/*
 * Checks the business sheet's state and its drawing helpers: paging, filtering, sorting, holder
 * texts, shortened money, colour matching and the sort triangle. Most tests fill a BizUi by hand,
 * change it through click() or directly, and read the outcome from its fields or from the order
 * shown() returns. One test writes random rows and colours to a file together with the results
 * obtained, and has a Python script work them out again. The Opener fixture at the end goes
 * through biz_sheet() instead, so that the organiser, the session and the accountant's condition
 * take part as well.
 */
#include "game/organiser/money/business_sheet.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "base/text.hpp"
#include "formats/save/objects/heads.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/core/money_text.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace game::organiser::money {
namespace {

using bizsheet::BizBtn;
using sim::core::money_text::money;
using Row = sim::economy::business_sheet::Row;
using Status = sim::economy::business_sheet::Status;

// An entry given no name is called after its place, so at(3, 1, 50) becomes "3,1". Row fields that
// are not parameters keep their defaults, and tests that need them set them afterwards.
SheetEntry at(std::int16_t x, std::int16_t y, std::int32_t income, std::uint8_t kind = 0, std::string name = "") {
  SheetEntry e;
  e.name = name.empty() ? base::cat(x, ",", y) : name;
  e.row.x = x;
  e.row.y = y;
  e.row.income = income;
  e.row.owner_kind = kind;
  return e;
}

std::vector<std::string> names(const BizUi& ui) {
  std::vector<std::string> out;
  for (const SheetEntry* e : shown(ui)) out.push_back(e->name);
  return out;
}

// Twelve entries make two pages. Down moves from 0 to 11, where the twelfth entry stands; a
// further step to 22 would pass the end, so the scroll stays. Up stops at 0 in the same way.
TEST(BizSheet, PagingStepsElevenWithinTheShownEntries) {
  BizUi ui;
  for (std::int16_t i = 0; i < 12; ++i) ui.entries.push_back(at(i, 0, 10));
  click(ui, BizBtn::Down, 0);
  EXPECT_EQ(ui.scroll, 11u);
  click(ui, BizBtn::Down, 0);
  EXPECT_EQ(ui.scroll, 11u);
  click(ui, BizBtn::Up, 0);
  EXPECT_EQ(ui.scroll, 0u);
  click(ui, BizBtn::Up, 0);
  EXPECT_EQ(ui.scroll, 0u);
  // The filter counts: with only protection rows shown, eleven fit one page.
  ui.entries[0].row.owner_kind = 2;
  // Filter 1 leaves out owner kind 2, so one of the twelve entries drops away and Down finds no
  // second page.
  ui.filter = 1;
  click(ui, BizBtn::Down, 0);
  EXPECT_EQ(ui.scroll, 0u);
}

TEST(BizSheet, FilterAndSortResetTheScrollAndTurnTheDirection) {
  BizUi ui;
  struct Step {
    BizBtn b;
    std::int64_t column;
    std::uint8_t key, filter;
    bool descending;
  };
  // The steps share one BizUi, so each expectation builds on the step before and their order
  // matters. A fresh sheet sorts by column 6 with descending off, which is why the first click on
  // 6 turns it on. The filter runs 0, 1, 2 and back to 0, leaving key and direction alone.
  const std::vector<Step> steps = {
      {BizBtn::Sort, 6, 6, 0, true},   // the current column turns round
      {BizBtn::Sort, 6, 6, 0, false},  //
      {BizBtn::Sort, 0, 0, 0, false},  // another starts in its own direction
      {BizBtn::Sort, 0, 0, 0, true},   //
      {BizBtn::Sort, 3, 3, 0, false},  //
      {BizBtn::Filter, 0, 3, 1, false}, {BizBtn::Filter, 0, 3, 2, false}, {BizBtn::Filter, 0, 3, 0, false},
      {BizBtn::Open, 0, 3, 0, false},   {BizBtn::Off, 0, 3, 0, false},
  };
  for (const Step& s : steps) {
    // The scroll starts away from 0 so that a reset can be seen. Open and Off get 22, a different
    // value, and must leave it untouched.
    ui.scroll = s.b == BizBtn::Open || s.b == BizBtn::Off ? 22 : 11;
    click(ui, s.b, s.column);
    EXPECT_EQ(ui.key, s.key);
    EXPECT_EQ(ui.filter, s.filter);
    EXPECT_EQ(ui.descending, s.descending);
    EXPECT_EQ(ui.scroll, s.b == BizBtn::Open || s.b == BizBtn::Off ? 22u : 0u);
  }
}

TEST(BizSheet, ShownOrderFiltersAndSorts) {
  BizUi ui;
  // Three entries share an income of 50 and are listed out of place order, so the tie rule decides
  // where a, b and c go.
  ui.entries = {at(3, 1, 50, 0, "a"), at(1, 2, 50, 1, "b"), at(1, 1, 50, 2, "c"), at(0, 0, 90, 0, "d"),
                at(2, 0, 10, 2, "e")};
  // Profit, largest first; equal profits by x, then y.
  EXPECT_EQ(names(ui), (std::vector<std::string>{"d", "c", "b", "a", "e"}));
  // Turning the direction moves d (90) and e (10) to the other ends, but the tied c, b, a keep
  // their order: the tie rule does not turn with the column.
  ui.descending = true;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"e", "c", "b", "a", "d"}));
  // Position, smallest first; descending turns it round.
  ui.key = 0;
  ui.descending = false;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"d", "c", "b", "e", "a"}));
  ui.key = 9;  // read as position
  EXPECT_EQ(names(ui), (std::vector<std::string>{"d", "c", "b", "e", "a"}));
  ui.key = 0;
  // Here the place is the sort column itself, so x and y both turn: b at (1, 2) now comes before c
  // at (1, 1).
  ui.descending = true;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"a", "e", "b", "c", "d"}));
  ui.descending = false;
  // Filter 1 keeps owner kinds 0 and 1, filter 2 keeps kind 2. The remaining entries stay in
  // position order.
  ui.filter = 1;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"d", "b", "a"}));
  ui.filter = 2;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"c", "e"}));
}

TEST(BizSheet, StatusColumnRanksAndSharedPositions) {
  BizUi ui;
  const std::vector<std::pair<std::uint8_t, std::string>> kinds = {{9, "shut"}, {5, "bankrupt"}, {2, "trading"},
                                                                    {6, "setting"}, {12, "late"}, {0, "stopped"}};
  // The incomes are equal and x follows the list, so place alone would put "shut" first. It comes
  // last, which shows that the rank of the status decides before the place does.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SheetEntry e = at(static_cast<std::int16_t>(i), 0, 0, 0, kinds[i].second);
    e.row.status = Status{kinds[i].first, 0};
    ui.entries.push_back(e);
  }
  ui.key = 7;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"trading", "setting", "stopped", "bankrupt", "late", "shut"}));
  // Kinds 7 and 10 and above read as building and trading.
  EXPECT_EQ((Status{7, 3}.text()), "Building 3 wk");
  EXPECT_EQ((Status{12, 0}.text()), "Trading");
  EXPECT_EQ((Status{9, 0}.text()), "Shut down");
  // Two rows at one place both take the place of the later row.
  ui.entries = {at(4, 4, 100, 0, "first"), at(1, 1, 50, 0, "mid"), at(4, 4, 10, 0, "second")};
  // With its own income of 100, "first" would lead. It is sorted with the 10 of "second", the
  // later row at (4, 4), and so falls behind "mid" with 50.
  ui.key = 6;
  EXPECT_EQ(names(ui), (std::vector<std::string>{"mid", "first", "second"}));
}

TEST(BizSheet, HolderTexts) {
  struct Case {
    std::uint8_t kind, tile, business;
    std::uint32_t manager;
    std::string want;
  };
  // For owner kind 0 the tile and the business must both match for "Headquarters"; swapping 2 and
  // 10 gives "Gang". Kind 1 shows the manager's name, or nothing when the manager is 0. Kind 7
  // reads as protection even with a manager set.
  const std::vector<Case> cases = {{0, 2, 10, 0, "Headquarters"}, {0, 2, 9, 0, "Gang"},  {0, 10, 2, 0, "Gang"},
                                   {1, 5, 0, 1, "Doe"},           {1, 5, 0, 0, ""},      {2, 5, 0, 0, "Protection"},
                                   {7, 5, 0, 1, "Protection"}};
  for (const Case& c : cases) {
    Row r;
    r.owner_kind = c.kind;
    r.tile_kind = c.tile;
    r.business = c.business;
    r.manager = c.manager;
    EXPECT_EQ(holder_text(r, "Doe"), c.want) << int{c.kind} << " " << int{c.tile};
  }
}

TEST(BizSheet, MoneyThatDoesNotFitGoesToThousandsOrMillions) {
  gfx::Art art;
  inks_fx::block_font(art);  // glyphs 2 wide
  struct Case {
    std::int32_t amount, limit;
    bool small;
    std::string want;
  };
  const std::int32_t wide = gfx::Frame::text_width(art, money(123456));
  // A limit of 0 forces the short form. Amounts below ten million in size go to thousands and
  // larger ones to millions, cut toward zero: 9999999 gives 9999 with "k", and -12345 gives -12.
  // With small set, a limit equal to the text's width is not enough, but a quarter more is.
  const std::vector<Case> cases = {
      {12345678, 0, false, money(12) + "m"},   {123456, 0, false, money(123) + "k"},
      {-12345, 0, false, money(-12) + "k"},    {9999999, 0, false, money(9999) + "k"},
      {-10000000, 0, false, money(-10) + "m"}, {123456, wide, false, money(123456)},
      {123456, wide, true, money(123) + "k"},  {123456, wide * 5 / 4, true, money(123456)},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_money(c.amount, c.limit, art, c.small), c.want) << c.amount;
}

TEST(BizSheet, NearestColoursTakeTheLowestEntryOnTies) {
  gfx::Colours t{};
  // White lies far from the colours looked for, so the entries not set below cannot win.
  t.fill(0xFFFFFF);
  t[3] = 0xCFBD9F;      // exact
  t[10] = 0x9AB8A5;     // one off
  t[11] = 0x9AB8A3;     // one off the other way: the lower entry stays
  t[20] = 0xC5BEC0;     // two entries at distance 1
  t[21] = 0xC5BEC2;     //
  t[30] = 0xFBF4E2;     // distance 4 loses to a later distance 1
  t[31] = 0xFBF4E1;     //
  t[40] = 0x000000;     // far
  const auto c = nearest(t);
  // The last result is the entry that lost the tie for the second colour: an entry passed over in
  // one search can still win another.
  EXPECT_EQ(c, (std::array<std::uint32_t, 5>{0xCFBD9F, 0x9AB8A5, 0xC5BEC0, 0xFBF4E1, 0x9AB8A3}));
}

TEST(BizSheet, SortTriangleRows) {
  Organiser o = Organiser::make();
  o.origin = {10, 20};
  for (const bool down : {true, false}) {
    // A new frame for each direction, since pixels left from the first triangle would spoil the
    // check of the second.
    gfx::Frame f{64, 64};
    bsheet_tri(o, f, 5, 6, down, 0x123456);
    for (std::int32_t row = 0; row < 4; ++row) {
      // The origin (10, 20) plus (5, 6) puts the top left corner at (15, 26). Pointing down, row 0
      // covers x 15 to 21 and row 3 just x 18; pointing up, k runs the other way.
      const std::int32_t k = down ? row : 3 - row;
      for (std::int32_t x = 0; x < 30; ++x) {
        const bool on = x >= 15 + k && x < 15 + 7 - k;
        EXPECT_EQ(f.pixels[static_cast<std::size_t>((26 + row) * 64 + x)] == 0x123456, on)
            << down << " " << row << " " << x;
      }
    }
  }
}

TEST(BizSheet, OrderAndColoursAgreeWithAnIndependentReference) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "python3 is not installed";
  test_support::TempDir dir;
  const auto file = dir / "sheet.txt";
  std::uint32_t seed = 977;
  auto next = [&](std::uint32_t n) {
    // The fixed seed and wrapping 32-bit arithmetic repeat the same sequence on each run. The low
    // eight bits are dropped because they repeat after short cycles in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) % n);
  };
  BizUi ui;
  std::set<std::pair<std::int16_t, std::int16_t>> used;
  while (ui.entries.size() < 60) {
    SheetEntry e = at(static_cast<std::int16_t>(next(12)), static_cast<std::int16_t>(next(12)), next(5) * 100);
    // Places must be unique here, because rows sharing one are sorted by the later row's values.
    // With 144 places for 60 entries the loop finds enough.
    if (!used.insert({e.row.x, e.row.y}).second) continue;
    // The name is the entry's index, so the orders written below refer to rows by their position
    // in the file.
    e.name = std::to_string(ui.entries.size());
    e.row.illegal = next(4) * 50;
    e.row.protection = next(3) * 70;
    e.row.wages = next(4) * 30;
    e.row.costs = next(3) * 90;
    e.row.manager_cost = next(2) * 40;
    e.row.status = Status{static_cast<std::uint8_t>(next(12)), 0};
    ui.entries.push_back(e);
  }
  std::ofstream out(file);
  out << "rows " << ui.entries.size() << "\n";
  for (const SheetEntry& e : ui.entries) {
    const Row& r = e.row;
    out << r.x << ' ' << r.y << ' ' << r.income << ' ' << r.illegal << ' ' << r.protection << ' ' << r.wages << ' '
        << r.costs << ' ' << r.manager_cost << ' ' << int{r.status.tag} << "\n";
  }
  for (std::uint8_t k = 0; k < 8; ++k)
    for (const bool d : {false, true}) {
      ui.key = k;
      ui.descending = d;
      out << "order " << int{k} << ' ' << int{d};
      for (const SheetEntry* e : shown(ui)) out << ' ' << e->name;
      out << "\n";
    }
  gfx::Colours table{};
  for (std::uint32_t& c : table) c = static_cast<std::uint32_t>(next(1 << 24));
  table[77] = table[78] = 0xC0C0C0;  // ties stay with the lower entry
  out << "table";
  for (const std::uint32_t c : table) out << ' ' << c;
  out << "\n";
  const auto got = nearest(table);
  for (std::size_t k = 0; k < WANTED.size(); ++k) out << "colour " << WANTED[k] << ' ' << got[k] << "\n";
  // Closing flushes the stream; the script must find the complete file when it starts.
  out.close();
  const auto [status, text] =
      test_support::run_output(py + " " TOLVANE_SOURCE_DIR "/tests/game/organiser/money/business_sheet_ref.py " +
                               file.string() + " 2>&1");
  EXPECT_EQ(status, 0) << text;
  // Eight columns in two directions give 16 orders, and five colours bring the count to 21. rfind
  // from position 0 tests for a prefix, so further output may follow.
  EXPECT_EQ(text.rfind("ok 21", 0), 0u) << text;
}

struct Opener : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  plan_fx::ObjId gang = plan_fx::add_gang(s.world, 0);

  void press(BizBtn b, std::int64_t column = 0) { biz_sheet(o, s, static_cast<std::int64_t>(b), column); }
};

TEST_F(Opener, OpenTakesTheEntriesOnlyInTheExtendedEditionWithAFreeAccountant) {
  // None of these values is a default, so an Open that is refused but still touches the sheet
  // would show up against the copy.
  o.money.biz.filter = 2;
  o.money.biz.scroll = 11;
  o.money.biz.key = 3;
  o.money.biz.descending = true;
  o.money.biz.entries = {at(1, 1, 5)};
  const BizUi before = o.money.biz;
  o.fan = true;
  press(BizBtn::Open);  // no accountant
  EXPECT_FALSE(o.money.tab_panel2);
  EXPECT_EQ(o.money.biz, before);
  const plan_fx::ObjId acc = plan_fx::member(s.world, plan_fx::Class::Accountant, gang, "t1a", 3, 4);
  o.fan = false;
  press(BizBtn::Open);
  EXPECT_FALSE(o.money.tab_panel2);
  o.fan = true;
  s.world.obj_mut(acc).data.part<formats::save::objects::person::HoodBase>()->flags = 0x80;  // held
  press(BizBtn::Open);
  EXPECT_FALSE(o.money.tab_panel2);
  EXPECT_EQ(o.money.biz, before);
  s.world.obj_mut(acc).data.part<formats::save::objects::person::HoodBase>()->flags = 0;
  press(BizBtn::Open);
  EXPECT_TRUE(o.money.tab_panel2);
  // A successful Open replaces the whole state: the planted entry, filter, scroll and sort column
  // are gone.
  EXPECT_EQ(o.money.biz, BizUi{});  // the hand-made city has no businesses
  press(BizBtn::Sort, 2);
  EXPECT_EQ(o.money.biz.key, 2);
  press(BizBtn::Close);
  EXPECT_FALSE(o.money.tab_panel2);
  press(BizBtn::Open);
  // The sort on column 2 did not survive closing and opening again; the key is back at its default
  // of 6.
  EXPECT_EQ(o.money.biz.key, 6);
  press(static_cast<BizBtn>(40));  // out of range: nothing
  EXPECT_TRUE(o.money.tab_panel2);
}

}  // namespace
}  // namespace game::organiser::money
