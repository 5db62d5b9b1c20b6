#include "game/organiser/money/business_card.hpp"

#include <gtest/gtest.h>

#include "base/text.hpp"

namespace game::organiser::money {
namespace {

std::vector<BizEntry> named(std::vector<std::string> names) {
  std::vector<BizEntry> out;
  std::int32_t k = 0;
  for (auto& n : names) out.push_back({std::move(n), k++, 3, 1});
  return out;
}
std::vector<BizEntry> rows(std::size_t n) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) names.push_back(base::cat("n", static_cast<char>('a' + i)));
  return named(names);
}
BizPanel one(std::vector<BizEntry> l, std::size_t tab = 0) {
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  lists[tab] = std::move(l);
  return BizPanel::make(std::move(lists));
}
std::vector<std::string> names(const BizPanel& p) {
  std::vector<std::string> out;
  for (const BizEntry& e : p.list()) out.push_back(e.name);
  return out;
}

TEST(BizCard, ListsSortByLatin1BytesAndTheFirstFullTabIsCurrent) {
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  lists[2] = named({"Zoo", "Caf\xC3\xA9", "Cafe", "Bar", "Ca", "apple"});
  lists[4] = named({"x"});
  const BizPanel p = BizPanel::make(lists);
  EXPECT_EQ(p.tab, 2);
  EXPECT_TRUE(p.has_lists && p.focus && !p.picked);
  EXPECT_EQ(p.tab_states, (std::array<std::uint8_t, 5>{2, 2, 1, 2, 0}));
  // Upper case before lower, a prefix first, the Latin-1 e-acute (0xE9) last.
  EXPECT_EQ(names(p), (std::vector<std::string>{"Bar", "Ca", "Cafe", "Caf\xC3\xA9", "Zoo", "apple"}));
  EXPECT_EQ(latin1("Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(latin1("\xE2\x82\xAC"), "\xAC");  // U+20AC keeps its low byte
  EXPECT_EQ(latin1("a\xFF"), "a\xFD");        // a bad byte reads as U+FFFD
}

TEST(BizCard, EmptyListsTakeNoKeysOrCharacters) {
  BizPanel p = BizPanel::make({});
  EXPECT_EQ(p.tab, -1);
  EXPECT_FALSE(p.has_lists);
  EXPECT_TRUE(p.list().empty());
  EXPECT_EQ(p.current(), nullptr);
  EXPECT_FALSE(p.key(40));
  EXPECT_FALSE(p.type_char('a', 24, 5, true));
  EXPECT_TRUE(p.typed.empty());
  EXPECT_EQ(p.typed_ms, 0u);
  p.press_tab(1);
  EXPECT_EQ(p.tab, -1);
}

TEST(BizCard, KeysMoveTheSelectionAndScroll) {
  struct Case {
    std::size_t n;
    std::uint32_t scroll, selected, vk;
    std::uint32_t want_scroll, want_selected;
  };
  const std::vector<Case> cases = {
      {15, 0, 0, 34, 4, 4},    {8, 0, 0, 34, 0, 7},     {30, 0, 3, 34, 11, 11},  {30, 11, 11, 33, 0, 0},
      {30, 5, 5, 33, 0, 0},    {30, 3, 3, 38, 2, 2},    {30, 3, 5, 38, 3, 4},    {30, 0, 0, 38, 0, 0},
      {30, 0, 10, 40, 1, 11},  {12, 1, 11, 40, 1, 11},  {11, 0, 10, 40, 0, 10},  {30, 0, 4, 40, 0, 5},
  };
  for (const Case& c : cases) {
    BizPanel p = one(rows(c.n));
    p.scroll = c.scroll;
    p.selected = c.selected;
    EXPECT_TRUE(p.key(c.vk));
    EXPECT_TRUE(p.picked);
    EXPECT_EQ(p.scroll, c.want_scroll) << c.n << " " << c.vk << " " << c.selected;
    EXPECT_EQ(p.selected, c.want_selected) << c.n << " " << c.vk << " " << c.selected;
  }
  BizPanel p = one(rows(3));
  EXPECT_FALSE(p.key(13));
  EXPECT_FALSE(p.picked);
}

TEST(BizCard, PagingTabsAndRows) {
  BizPanel p = one(rows(25));
  EXPECT_EQ(p.page_states(), (std::array<std::uint8_t, 2>{2, 0}));
  p.page(1);
  EXPECT_EQ(p.scroll, 11u);
  p.page(1);  // 25 < 33: the last eleven
  EXPECT_EQ(p.scroll, 14u);
  EXPECT_EQ(p.page_states(), (std::array<std::uint8_t, 2>{0, 2}));
  p.page(-1);
  EXPECT_EQ(p.scroll, 3u);
  p.page(-1);
  EXPECT_EQ(p.scroll, 0u);
  BizPanel small = one(rows(9));
  small.page(1);
  EXPECT_EQ(small.scroll, 0u);
  // Rows of the page.
  p.scroll = 11;
  EXPECT_TRUE(p.press_row(3));
  EXPECT_EQ(p.selected, 14u);
  EXPECT_EQ(p.current()->name, p.list()[14].name);
  EXPECT_FALSE(p.press_row(20));
  // Tabs: a disabled, the current or a missing tab is ignored.
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  lists[0] = rows(5);
  lists[3] = rows(2);
  BizPanel t = BizPanel::make(lists);
  t.typed = "n";
  t.picked = true;
  t.scroll = t.selected = 2;
  for (const std::int64_t i : {1, 0, 5, -1}) t.press_tab(i);
  EXPECT_EQ(t.tab, 0);
  EXPECT_EQ(t.scroll, 2u);
  t.press_tab(3);
  EXPECT_EQ(t.tab, 3);
  EXPECT_EQ(t.tab_states, (std::array<std::uint8_t, 5>{0, 2, 2, 1, 2}));
  EXPECT_TRUE(t.typed.empty());
  EXPECT_FALSE(t.picked);
  EXPECT_EQ(t.scroll + t.selected, 0u);
}

TEST(BizCard, TypedSearch) {
  BizPanel p = one(named({"bank", "bar", "cafe", "casino", "deli"}));
  EXPECT_TRUE(p.type_char('b', 24, 100, true));
  EXPECT_EQ(p.selected, 0u);
  EXPECT_EQ(p.typed_ms, 100u);
  // A space after it is searched as "b".
  EXPECT_TRUE(p.type_char(' ', 24, 200, true));
  EXPECT_EQ(p.typed, "b ");
  EXPECT_EQ(p.selected, 0u);
  p.typed.clear();
  EXPECT_FALSE(p.type_char(' ', 24, 300, true));  // a lone space is a key of its own
  EXPECT_FALSE(p.picked);
  p.typed.clear();
  EXPECT_TRUE(p.type_char('c', 24, 0, true));
  EXPECT_EQ(p.selected, 2u);
  EXPECT_TRUE(p.type_char('a', 24, 0, true));
  EXPECT_TRUE(p.type_char('s', 24, 0, true));
  EXPECT_EQ(p.selected, 3u);
  EXPECT_EQ(p.scroll, 0u);  // five rows: the page starts at 0
  // The length limit keeps the text, the search still runs.
  EXPECT_TRUE(p.type_char('x', 3, 0, true));
  EXPECT_EQ(p.typed, "cas");
  EXPECT_FALSE(p.type_char('x', 24, 0, true));
  EXPECT_FALSE(p.picked);
  EXPECT_TRUE(p.type_char(8, 24, 0, true));  // backspace
  EXPECT_EQ(p.typed, "cas");
  // Control characters and those above 255 are ignored; Enter drops focus.
  EXPECT_FALSE(p.type_char(7, 24, 0, true));
  EXPECT_FALSE(p.type_char(0x20AC, 24, 0, true));
  EXPECT_EQ(p.typed, "cas");
  EXPECT_FALSE(p.type_char(13, 24, 0, true));
  EXPECT_FALSE(p.focus);
  EXPECT_FALSE(p.type_char('a', 24, 0, true));
  // With the walk back unfixed the first of two matches is never reached.
  for (const bool fixed : {false, true}) {
    BizPanel q = one(named({"Bar", "Bay", "Zoo"}));
    EXPECT_TRUE(q.type_char('B', 24, 0, fixed));
    EXPECT_EQ(q.selected, fixed ? 0u : 1u);
  }
  // A match near the end of a long list scrolls to the last page.
  BizPanel l = one(rows(20));
  EXPECT_TRUE(l.type_char('n', 24, 0, true));
  EXPECT_TRUE(l.type_char('r', 24, 0, true));
  EXPECT_EQ(l.selected, 17u);
  EXPECT_EQ(l.scroll, 9u);
  // A Latin-1 character is typed as itself.
  BizPanel e = one(named({"Caf\xC3\xA9", "Cafe"}));
  EXPECT_TRUE(e.type_char('C', 24, 0, true));
  EXPECT_FALSE(e.type_char(0xE9, 24, 0, true));
  EXPECT_EQ(e.typed, "C\xC3\xA9");
  EXPECT_FALSE(e.picked);
}

TEST(BizCard, FrontPanelDirectionsRowsAndOk) {
  FrontPanel f;
  f.rows = 3;
  f.dirs = {0, 2, 0, 2, 0, 2, 2, 2};  // north, east and south usable
  f.table[0][4] = 1;                  // north lights south
  f.base_x = 10;
  f.base_y = 20;
  f.press_dir(1);  // disabled
  EXPECT_EQ(f.ok, 2);
  f.press_dir(9);
  EXPECT_EQ(f.ok, 2);
  f.press_dir(0);
  EXPECT_EQ(f.dirs, (std::array<std::uint8_t, 8>{1, 2, 0, 2, 1, 2, 2, 2}));
  EXPECT_EQ(f.row_set, (std::array<std::uint8_t, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.ok, 1);
  f.press_dir(2);
  EXPECT_EQ(f.dirs, (std::array<std::uint8_t, 8>{0, 2, 1, 2, 0, 2, 2, 2}));
  EXPECT_EQ(f.row_set, (std::array<std::uint8_t, 8>{0, 1, 0, 0, 0, 0, 0, 0}));
  // Row 2 is the third usable direction: south.
  f.press_row(2);
  EXPECT_EQ(f.current, 4);
  EXPECT_EQ(f.dirs, (std::array<std::uint8_t, 8>{0, 2, 0, 2, 1, 2, 2, 2}));
  EXPECT_EQ(f.row_set, (std::array<std::uint8_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
  f.press_row(3);  // past the rows
  EXPECT_EQ(f.current, 4);
  f.shown = true;
  f.confirm();
  EXPECT_EQ(f.chosen_bit, 0x10);
  EXPECT_EQ(std::pair(f.result_x, f.result_y), std::pair(10, 21));
  EXPECT_FALSE(f.shown);
  // Without rows OK stays disabled.
  FrontPanel g;
  g.press_dir(3);
  EXPECT_EQ(g.ok, 2);
  EXPECT_EQ(g.dirs[3], 1);
}

}  // namespace
}  // namespace game::organiser::money
