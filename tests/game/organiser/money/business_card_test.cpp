/*
 * Exercises the business panel of the set-up job card, from plain state changes up to clicks,
 * keys, hover and drawn pixels. The early tests build a panel with make from five lists of entries
 * and call its methods directly; later ones fill a small economy and let biz_panel_open choose the
 * entries. The fixtures then put such a panel on an organiser's open card, where a chosen row also
 * sets the card's mode and footprint. Tab, page and direction states share one code: 0 can be
 * pressed, 1 is current or lit, 2 is disabled. A page shows eleven rows; selected indexes the
 * whole list, while pressed and hovered rows count from the top of the page.
 */
#include "game/organiser/base/money/business_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/orders/card_fx.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/views/street/balloons.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser::money {
namespace {

// Each entry's type is its position in the input, with group 3 and size 1, so after sorting the
// type still tells where a name came from. The vector is taken by value because its strings are
// moved out.
std::vector<BizEntry> named(std::vector<std::string> names) {
  std::vector<BizEntry> out;
  std::int32_t k = 0;
  for (auto& n : names) out.push_back({std::move(n), k++, 3, 1});
  return out;
}
// Names run "na", "nb", "nc" and so on, already in byte order, so an entry's index equals its
// type. This holds past 'z' too: the largest list here, 30 rows, ends in '~', which sorts after
// every letter.
std::vector<BizEntry> rows(std::size_t n) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) names.push_back(base::cat("n", static_cast<char>('a' + i)));
  return named(names);
}
// Fills a single tab and leaves the others empty, so make turns that tab into the current one.
BizPanel one(std::vector<BizEntry> l, std::size_t tab = 0) {
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  lists[tab] = std::move(l);
  return BizPanel::make(std::move(lists));
}
// Reads through list(), so it gives the current tab's names in the order make sorted them.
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
  // Only lists 2 and 4 were filled: 2 is the first of them and becomes current (1), 4 can be
  // pressed (0), and the empty tabs 0, 1 and 3 are disabled (2).
  EXPECT_EQ(p.tab_states, (std::array<std::uint8_t, 5>{2, 2, 1, 2, 0}));
  // Upper case before lower, a prefix first, the Latin-1 e-acute (0xE9) last.
  EXPECT_EQ(names(p), (std::vector<std::string>{"Bar", "Ca", "Cafe", "Caf\xC3\xA9", "Zoo", "apple"}));
  EXPECT_EQ(latin1("Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(latin1("\xE2\x82\xAC"), "\xAC");  // U+20AC keeps its low byte
  EXPECT_EQ(latin1("a\xFF"), "a\xFD");        // a bad byte reads as U+FFFD
}

// With nothing to show, tab is -1 and current() is null, so callers must test for both. A refused
// character leaves neither text nor a time stamp behind, and pressing a tab cannot bring the panel
// out of this state.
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

// The codes are the Windows virtual keys: 33 page up, 34 page down, 38 up, 40 down.
TEST(BizCard, KeysMoveTheSelectionAndScroll) {
  struct Case {
    std::size_t n;
    std::uint32_t scroll, selected, vk;
    std::uint32_t want_scroll, want_selected;
  };
  // Page down on 15 rows stops at scroll 15 - 11 = 4 and selects that row; on 8 rows, which fit
  // one page, it selects the last, 7. Down from 10 at scroll 0 leaves the page, so the scroll
  // follows to 1. Up from the top visible row, 3 at scroll 3, pulls the scroll to 2. At either end
  // of the list the selection stays put, yet the key still counts as taken and marks the row as
  // picked.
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
  // Enter (13) is no movement key: it is refused and must not mark a row as picked.
  EXPECT_FALSE(p.key(13));
  EXPECT_FALSE(p.picked);
}

TEST(BizCard, PagingTabsAndRows) {
  BizPanel p = one(rows(25));
  // The pair is back, then forward: at the top only forward can be pressed.
  EXPECT_EQ(p.page_states(), (std::array<std::uint8_t, 2>{2, 0}));
  p.page(1);
  EXPECT_EQ(p.scroll, 11u);
  p.page(1);  // 25 < 33: the last eleven
  EXPECT_EQ(p.scroll, 14u);
  EXPECT_EQ(p.page_states(), (std::array<std::uint8_t, 2>{0, 2}));
  // 14 - 11 gives 3, not a multiple of eleven; the next step would pass the top and stops at 0.
  p.page(-1);
  EXPECT_EQ(p.scroll, 3u);
  p.page(-1);
  EXPECT_EQ(p.scroll, 0u);
  // Nine rows fit on one page, so there is nowhere to scroll.
  BizPanel small = one(rows(9));
  small.page(1);
  EXPECT_EQ(small.scroll, 0u);
  // Rows of the page.
  p.scroll = 11;
  // Page row 3 at scroll 11 is list entry 14. Page row 20 would be entry 31 of 25 and is refused.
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
  // Tab 1 is empty, 0 is current, 5 and -1 do not exist. The scroll of 2 set above shows that
  // pressing the current tab does not reset the page.
  for (const std::int64_t i : {1, 0, 5, -1}) t.press_tab(i);
  EXPECT_EQ(t.tab, 0);
  EXPECT_EQ(t.scroll, 2u);
  // A real change of tab forgets the typed text, the pick, the scroll and the selection, since all
  // of them belong to the list that was left.
  t.press_tab(3);
  EXPECT_EQ(t.tab, 3);
  EXPECT_EQ(t.tab_states, (std::array<std::uint8_t, 5>{0, 2, 2, 1, 2}));
  EXPECT_TRUE(t.typed.empty());
  EXPECT_FALSE(t.picked);
  EXPECT_EQ(t.scroll + t.selected, 0u);
}

TEST(BizCard, TypedSearch) {
  BizPanel p = one(named({"bank", "bar", "cafe", "casino", "deli"}));
  // The arguments are the character, the length limit, the time in milliseconds and the switch for
  // the walk back. The result tells whether the search chose a row, not whether the character was
  // accepted into the text.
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
  // "c" and "ca" both stop at cafe, entry 2, the first match; the added "s" rules it out and moves
  // on to casino, entry 3.
  EXPECT_TRUE(p.type_char('c', 24, 0, true));
  EXPECT_EQ(p.selected, 2u);
  EXPECT_TRUE(p.type_char('a', 24, 0, true));
  EXPECT_TRUE(p.type_char('s', 24, 0, true));
  EXPECT_EQ(p.selected, 3u);
  EXPECT_EQ(p.scroll, 0u);  // five rows: the page starts at 0
  // The length limit keeps the text, the search still runs.
  EXPECT_TRUE(p.type_char('x', 3, 0, true));
  EXPECT_EQ(p.typed, "cas");
  // With room for it the text becomes "casx", which nothing matches, so the earlier pick is
  // dropped too. The backspace below shortens the text and searches again, which finds casino once
  // more.
  EXPECT_FALSE(p.type_char('x', 24, 0, true));
  EXPECT_FALSE(p.picked);
  EXPECT_TRUE(p.type_char(8, 24, 0, true));  // backspace
  EXPECT_EQ(p.typed, "cas");
  // Control characters and those above 255 are ignored; Enter drops focus.
  EXPECT_FALSE(p.type_char(7, 24, 0, true));
  EXPECT_FALSE(p.type_char(0x20AC, 24, 0, true));
  EXPECT_EQ(p.typed, "cas");
  // Enter gives false because it chooses no row, and the next letter gives false because the line
  // no longer has focus. biz_char_at answers differently for Enter, as it reports whether the key
  // was taken.
  EXPECT_FALSE(p.type_char(13, 24, 0, true));
  EXPECT_FALSE(p.focus);
  EXPECT_FALSE(p.type_char('a', 24, 0, true));
  // With the walk back unfixed the first of two matches is never reached.
  for (const bool fixed : {false, true}) {
    // Bar and Bay both match "B". With the switch on the search ends on the first of them, 0; with
    // it off it stays on 1. A change to the search has to keep both results.
    BizPanel q = one(named({"Bar", "Bay", "Zoo"}));
    EXPECT_TRUE(q.type_char('B', 24, 0, fixed));
    EXPECT_EQ(q.selected, fixed ? 0u : 1u);
  }
  // A match near the end of a long list scrolls to the last page.
  BizPanel l = one(rows(20));
  // The names end at "nt", so "nr" is entry 17. A page starting there would run past the end, so
  // the scroll becomes 20 - 11 = 9.
  EXPECT_TRUE(l.type_char('n', 24, 0, true));
  EXPECT_TRUE(l.type_char('r', 24, 0, true));
  EXPECT_EQ(l.selected, 17u);
  EXPECT_EQ(l.scroll, 9u);
  // A Latin-1 character is typed as itself.
  BizPanel e = one(named({"Caf\xC3\xA9", "Cafe"}));
  EXPECT_TRUE(e.type_char('C', 24, 0, true));
  // Byte 0xE9 is stored in the typed text as the two UTF-8 bytes C3 A9. The text is then "C" plus
  // the accented letter, while both names go on with "a", so nothing matches.
  EXPECT_FALSE(e.type_char(0xE9, 24, 0, true));
  EXPECT_EQ(e.typed, "C\xC3\xA9");
  EXPECT_FALSE(e.picked);
}

// Directions run clockwise from north as 0, so east is 2 and south is 4. Rows number only the
// usable directions, in that order: here row 0 is north, 1 east and 2 south. For ok, 1 means it
// can be pressed and 2 that it is disabled.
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
  // Pressing north lights it and, through its table entry, south as well, which sets rows 0 and 2.
  // Disabled directions keep their 2 throughout. The next press must first put the lit ones back
  // to 0.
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
  // Confirming turns direction 4 into the bit 1 << 4 = 0x10 and steps one tile from the base:
  // south of (10, 20) is (10, 21). It also closes the panel.
  f.confirm();
  EXPECT_EQ(f.chosen_bit, 0x10);
  EXPECT_EQ(std::pair(f.result_x, f.result_y), std::pair(10, 21));
  EXPECT_FALSE(f.shown);
  // Without rows OK stays disabled.
  FrontPanel g;
  // The direction lights up, but a panel with no rows has nothing to confirm.
  g.press_dir(3);
  EXPECT_EQ(g.ok, 2);
  EXPECT_EQ(g.dirs[3], 1);
}

// ---- the lists and names from the world's economics ----

formats::save::objects::chunks::Str8 saved(std::string_view latin1_bytes) {
  return {std::vector<std::uint8_t>(latin1_bytes.begin(), latin1_bytes.end())};
}

// A world of 150 economics records: plain types 0 to 2 of sizes 1, 3 and 9
// named in the game data; the second range 123 to 139 of size 1 but 130 of
// size 8; group 6 at record 140 (size 9), group 7 at 141 (size 3), the
// group-9 range 142 to 144 of sizes 1, 8 and 9.
struct BizEcon : ::testing::Test, card_fx::CardWorld {
  BizEcon() {
    auto& e = w().game.economy;
    e.businesses.assign(150, {});
    // Byte 4 of raw_07 is where a record keeps its size; the records not set here stay at 0.
    auto size = [&](std::size_t i, std::uint8_t n) { e.businesses[i].raw_07[4] = n; };
    size(0, 1);
    size(1, 3);
    size(2, 9);
    for (std::size_t i = 123; i < 140; ++i) size(i, i == 130 ? 8 : 1);
    size(140, 9);
    size(141, 3);
    size(142, 1);
    size(143, 8);
    size(144, 9);
    e.group_sizes[0] = 3;
    e.group_starts[1] = 123;
    e.group_sizes[1] = 17;
    // The slots do not follow the group numbers: slot 3 starts group 6, slot 5 group 7 and slot 7
    // group 9. The naming test below adds slot 4 for group 10 and slot 6 for group 8.
    e.group_starts[3] = 140;
    e.group_starts[5] = 141;
    e.group_starts[7] = 142;
    e.group_sizes[7] = 3;
    auto& rows = w().tables.economics.businesses;
    // Only the first three records get a name from the game data, so entries from record 123 on
    // come out with empty names.
    rows.resize(3);
    rows[0].name = "Warehouse";
    rows[1].name = "Bakery";
    rows[2].name = "Cinema";
  }
};

TEST_F(BizEcon, TabsOfferTheTypesThatFitTheLargestLot) {
  struct Case {
    std::uint8_t largest;
    std::array<std::size_t, 4> counts;  // tabs 0 to 3
  };
  // For a largest lot of 1 the second tab has 14 entries: 17 records in the range, less record 130
  // of size 8 and the types 124 and 139, which are never offered. At 8 record 130 joins, making
  // 15, and at 9 the group-6 type makes 16. The third tab counts the sizes 1, 8 and 9 that fit,
  // and the fourth holds the one size-3 type from 3 upwards.
  const std::vector<Case> cases = {
      {0, {0, 0, 0, 0}}, {1, {1, 14, 1, 0}}, {3, {2, 14, 1, 1}}, {8, {2, 15, 2, 1}}, {9, {3, 16, 3, 1}}};
  for (const Case& c : cases)
    for (const bool centres : {false, true}) {
      const BizPanel p = biz_panel_open(w(), c.largest, centres);
      for (std::size_t t = 0; t < 4; ++t) EXPECT_EQ(p.lists[t].size(), c.counts[t]) << int(c.largest) << " tab " << t;
      EXPECT_EQ(p.lists[4].size(), centres ? 15u : 0u);
      // The last tab depends on block centres, not on the largest lot, and holds size-1 entries.
      // With a largest lot of 0 it is therefore the only list, and its bound is 1 rather than 0.
      for (std::size_t t = 0; t < 5; ++t)
        for (const BizEntry& e : p.lists[t]) EXPECT_LE(e.size, c.largest == 0 && t == 4 ? 1 : c.largest);
      for (const BizEntry& e : p.lists[1]) EXPECT_TRUE(e.type != 124 && e.type != 139) << e.type;
      const bool any = c.largest > 0 || centres;
      EXPECT_EQ(p.has_lists, any);
      // The first filled tab is current: 0 as soon as any lot exists, 4 when there are only block
      // centres, -1 when there is neither.
      EXPECT_EQ(p.tab, any ? (c.largest > 0 ? 0 : 4) : -1);
    }
  const BizPanel p = biz_panel_open(w(), 9, true);
  // The order is by name, while the type stays the record's number: Bakery is type 1, Warehouse
  // type 0.
  EXPECT_EQ(p.lists[0], (std::vector<BizEntry>{{"Bakery", 1, 3, 3}, {"Cinema", 2, 3, 9}, {"Warehouse", 0, 3, 1}}));
  // The second tab ends with the group-6 type; the group-9 types count from
  // their range's start.
  EXPECT_TRUE(std::any_of(p.lists[1].begin(), p.lists[1].end(),
                          [](const BizEntry& e) { return e == BizEntry{"", 0, 6, 9}; }));
  // Type and size are packed into one number, so (0, 1), (1, 8) and (2, 9) become 1, 18 and 29.
  // They are sorted first because all three names are empty and the list's own order says nothing.
  std::vector<std::int32_t> nine;
  for (const BizEntry& e : p.lists[2]) nine.push_back(e.type * 10 + e.size);
  std::sort(nine.begin(), nine.end());
  EXPECT_EQ(nine, (std::vector<std::int32_t>{1, 18, 29}));
  EXPECT_EQ(p.lists[3], (std::vector<BizEntry>{{"", 0, 7, 3}}));
  for (const BizEntry& e : p.lists[4]) EXPECT_TRUE(e.group == 2 && e.size == 1 && e.type >= 0 && e.type < 15);
}

// Starts and sizes are 32-bit values that may point far outside the 150 records. 0xFFFFFFF0 + 0x20
// wraps round to 0x10, so an end worked out in 32 bits would look valid although the start is not;
// that range has to give no entries. A start inside the records with a huge size is cut at the
// last one: 142 to 149 makes 8 entries, those of size 0 included.
TEST_F(BizEcon, RangesPastTheRecordsAreCut) {
  auto& e = w().game.economy;
  e.group_sizes[7] = std::numeric_limits<std::uint32_t>::max();  // 142 to the last record, 149
  e.group_starts[1] = 0xFFFFFFF0u;
  e.group_sizes[1] = 0x20;
  e.group_sizes[0] = 1u << 31;
  const BizPanel p = biz_panel_open(w(), 9, false);
  EXPECT_EQ(p.lists[2].size(), 8u);
  EXPECT_EQ(p.lists[1].size(), 1u);  // only the group-6 type
  EXPECT_EQ(p.lists[0].size(), 150u);
}

TEST_F(BizEcon, TypeNamesByGroup) {
  auto& e = w().game.economy;
  e.group_starts[4] = 145;
  e.group_starts[6] = 146;
  auto& rows = w().tables.economics.businesses;
  rows.resize(150);
  rows[3].name = "Caf\xE9";  // not UTF-8
  for (const std::size_t i : {140, 141, 144, 145, 147}) rows[i].name = base::cat("T", i);
  e.businesses[5].name = saved("Caf\xE9");
  // Record 1 has a name in the game data too, and that one is expected: the saved name counts only
  // where the game data has none, as for record 5.
  e.businesses[1].name = saved("Shadowed");
  auto& illegal = w().tables.illegal_businesses;
  illegal.resize(3);
  illegal[0].name = "Still";
  e.illegal[1].name = saved("Den\xE9");
  struct Case {
    std::int32_t index;
    std::uint8_t group;
    std::string want;
  };
  // Group 2 reads the illegal businesses, where an index below 0 is taken as 0, so -5 gives
  // "Still"; group 3 gives an empty name for -1. The same byte E9 ends differently by source: in
  // game data, read as UTF-8, it becomes U+FFFD, in a saved name, read as Latin-1, the accented
  // letter. The later groups add the index to their start, so (1, 8) is record 146 + 1 = 147.
  // Groups without names, such as 0 and 4, give an empty string.
  const std::vector<Case> cases = {
      {0, 2, "Still"},  {-5, 2, "Still"},          {1, 2, "Den\xC3\xA9"},       {2, 2, ""},  {20, 2, ""},
      {1, 3, "Bakery"}, {3, 3, "Caf\xEF\xBF\xBD"}, {5, 3, "Caf\xC3\xA9"},       {-1, 3, ""}, {149, 3, ""},
      {400, 3, ""},     {0, 6, "T140"},            {0, 7, "T141"},              {1, 8, "T147"},
      {2, 9, "T144"},   {0, 10, "T145"},           {0, 4, ""},                  {0, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(type_name(w(), c.index, c.group), c.want) << c.index << " " << int(c.group);
}

// ---- the open job card's panel ----

using orders::CardSel;

// An organiser showing a set-up card whose panel lists fifteen one-tile
// types in tab 0 and two in tab 2, over the card world's lots.
struct BizUi : ::testing::Test, card_fx::CardWorld {
  Organiser o = Organiser::make();

  BizUi() {
    set(lists.lots.lots1, {{6, 6}, {7, 6}});
    o.orders.card_open = true;
    CardSel c = open(2);
    std::array<std::vector<BizEntry>, BIZ_TABS> tabs;
    tabs[0] = rows(15);
    tabs[2] = named({"p", "q"});
    c.biz->panel = BizPanel::make(std::move(tabs));
    o.orders.ord.job_card = std::move(c);
    share();
  }
  // The organiser gets its own constant copy of the lists, so a test that changes lists afterwards
  // has to call share() again before the change can be seen.
  void share() { o.orders.targets = std::make_shared<const orders::TargetLists>(lists); }
  // Needs a job card to be present; tests that reset the card must not call this or panel() until
  // a new one is set.
  CardSel& card() { return *o.orders.ord.job_card; }
  BizPanel& panel() { return card().biz->panel; }
};

// Puts the card and panel on one line, so that a failing transcript shows which field moved after
// which click. The two level states are printed without a gap: "02" means down can be pressed and
// up cannot.
std::string state(const CardSel& c) {
  const BizPanel& p = c.biz->panel;
  const orders::CardBiz& b = *c.biz;
  const auto n = [](bool v) { return v ? 1 : 0; };
  return base::cat("tab ", p.tab, " scroll ", p.scroll, " sel ", p.selected, " picked ", n(p.picked), " focus ",
                   n(p.focus), " | mode ", c.mode, " fp ", c.footprint, " level ", c.level, " ", c.level_down,
                   c.level_up, " | dir ", b.front.current, " ok ", b.front.ok, " bit ", b.front_bit, " at ", b.front_x,
                   ",", b.front_y, " shown ", n(b.front.shown), " pending ", n(b.front_pending), " cancelled ",
                   n(b.front.cancelled));
}

TEST_F(BizUi, ClicksTranscript) {
  card().level_row = true;
  orders::CardBiz& b = *card().biz;
  b.front.rows = 2;
  b.front.dirs = {0, 2, 0, 2, 2, 2, 2, 2};
  b.front.base_x = b.front.base_y = 5;
  b.front.shown = true;
  using B = bizcard::BizBtn;
  // An argument of 255 steps back as -1 would, for pages as well as levels: the scroll goes from 4
  // to 0 and the level from 4 to 3.
  const std::vector<std::pair<B, std::int64_t>> clicks = {
      {B::Page, 1},     {B::Page, 255},   {B::Row, 2},        {B::Tab, 1},     {B::Tab, 2},  {B::Tab, 0},
      {B::Row, 20},     {B::Level, 1},    {B::Level, 1},      {B::Level, 1},   {B::Level, 255},
      {B::FrontDir, 9}, {B::FrontDir, 2}, {B::FrontRow, 0},   {B::FrontOk, 0}, {B::FrontCancel, 0},
      {B::Bg, 0},       {B::PanelBg, 0},  {B::FrontBg, 0}};
  std::vector<std::string> got = {"start: " + state(card())};
  for (const auto& [btn, arg] : clicks) {
    // Goes through the organiser's own dispatch instead of calling biz_click, so the routing of
    // this kind of button is covered too.
    o.fire_btn(s, Btn::sub(Btn::Kind::Biz, btn, arg), 0, 0);
    got.push_back(base::cat(static_cast<int>(btn), " ", arg, ": ", state(card())));
  }
  // The first page step stops at 15 - 11 = 4. Picking row 2 sets mode 6 and footprint 1 and closes
  // the front panel. Tab 1 is empty and ignored; tab 2 drops the pick, but the card keeps its mode
  // and footprint. The level stops at 4, where up turns to 2. Front row 0 is the first usable
  // direction, north, so OK gives bit 1 and the tile above (5, 5), which is (5, 4). Cancel keeps
  // that bit and marks the front as pending. The backgrounds change nothing.
  const std::vector<std::string> want = {
      "start: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 0 fp 0 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 1 pending 0 cancelled 0",
      "2 1: tab 0 scroll 4 sel 0 picked 0 focus 1 | mode 0 fp 0 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 1 pending 0 cancelled 0",
      "2 255: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 0 fp 0 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 1 pending 0 cancelled 0",
      // A row picks the type: the card picks its place on the one-tile lots.
      "3 2: tab 0 scroll 0 sel 2 picked 1 focus 1 | mode 6 fp 1 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "1 1: tab 0 scroll 0 sel 2 picked 1 focus 1 | mode 6 fp 1 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "1 2: tab 2 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "1 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "3 20: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 2 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "9 1: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "9 1: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 4 02 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "9 1: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 4 02 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "9 255: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "7 9: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 2 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "7 2: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 2 ok 1 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      "8 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 255 at 0,0 shown 0 pending 0 cancelled 0",
      // OK faces the chosen direction's tile; Cancel leaves the front pending.
      "5 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 1 at 5,4 shown 0 pending 0 cancelled 0",
      "6 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 1 at 5,4 shown 0 pending 1 cancelled 1",
      "0 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 1 at 5,4 shown 0 pending 1 cancelled 1",
      "10 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 1 at 5,4 shown 0 pending 1 cancelled 1",
      "4 0: tab 0 scroll 0 sel 0 picked 0 focus 1 | mode 6 fp 1 level 3 00 | dir 0 ok 1 bit 1 at 5,4 shown 0 pending 1 cancelled 1",
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(card_fx::cells(card().target_set), (std::vector<card_fx::Xy>{{6, 6}, {7, 6}}));
  EXPECT_EQ(card().rows[2], "");  // Cancel took the cost row away
  EXPECT_EQ(card().rows[1], card_fx::exe(0x7A4058));
  // The text line takes the keyboard from the clipboard.
  panel().focus = false;
  // The click stamps the current time, which the test cannot know, so the largest value is planted
  // first and only checked to have gone.
  panel().typed_ms = std::numeric_limits<std::uint64_t>::max();
  o.orders.clip.typing = true;
  o.fire_btn(s, Btn::sub(Btn::Kind::Biz, B::Edit, 0), 0, 0);
  EXPECT_TRUE(panel().focus);
  EXPECT_NE(panel().typed_ms, std::numeric_limits<std::uint64_t>::max());
  EXPECT_FALSE(o.orders.clip.typing);
  // Nothing without the open new-order card, or past the buttons.
  const CardSel before = card();
  biz_click(o.orders, s, 99, 0);
  EXPECT_EQ(card(), before);
  // Two separate conditions: first the card is closed, then it is open but an existing order is
  // being viewed.
  for (const bool viewed : {false, true}) {
    o.orders.card_open = viewed;
    if (viewed) o.orders.ord.viewed = 0;
    biz_click(o.orders, s, static_cast<std::int64_t>(B::Page), 1);
    EXPECT_EQ(card(), before);
  }
}

TEST_F(BizUi, KeysAndTypedCharacters) {
  // A movement key only changes the panel. The card's mode stays 0, unlike after a click on a row
  // or a search that finds one.
  EXPECT_TRUE(biz_key(o.orders, 40));
  EXPECT_EQ(panel().selected, 1u);
  EXPECT_TRUE(panel().picked);
  EXPECT_FALSE(biz_key(o.orders, 13));
  EXPECT_EQ(card().mode, 0);  // a key picks no place yet
  // A typed search that chooses a row gives the card its type.
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'n', 24, 10));
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'c', 24, 20));
  EXPECT_EQ(panel().selected, 2u);
  EXPECT_EQ(panel().typed_ms, 20u);
  EXPECT_EQ(card().mode, 6);
  EXPECT_EQ(card().footprint, 1);
  // Enter drops the focus; then characters are left to the clipboard.
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 13, 24, 30));
  EXPECT_FALSE(panel().focus);
  EXPECT_FALSE(biz_char_at(o.orders, o.faults, s, 'x', 24, 40));
  EXPECT_EQ(panel().typed, "nc");
  EXPECT_EQ(panel().typed_ms, 30u);
  // A limit of 0 still takes one character.
  panel().focus = true;
  panel().typed.clear();
  // The limit of 0 acts as 1: "n" fits, and "d" is taken without being added to the text.
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'n', 0, 50));
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'd', 0, 50));
  EXPECT_EQ(panel().typed, "n");
  // The walk back of the search follows the organiser's fault switch.
  for (const bool fixed : {false, true}) {
    std::array<std::vector<BizEntry>, BIZ_TABS> tabs;
    tabs[0] = named({"Bar", "Bay", "Zoo"});
    panel() = BizPanel::make(std::move(tabs));
    // The state of the GU18 switch decides the walk back, with the same two results as when
    // type_char gets the flag directly.
    o.faults.set("GU18", fixed);
    EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'B', 24, 0));
    EXPECT_EQ(panel().selected, fixed ? 0u : 1u);
  }
  // Without the card's panel nothing is taken.
  card().biz.reset();
  EXPECT_FALSE(biz_key(o.orders, 40));
  EXPECT_FALSE(biz_char_at(o.orders, o.faults, s, 'n', 24, 0));
  o.orders.ord.job_card.reset();
  EXPECT_FALSE(biz_key(o.orders, 40));
  EXPECT_FALSE(biz_char_at(o.orders, o.faults, s, 'n', 24, 0));
}

TEST_F(BizUi, PickButtonRebuildsTheSetUpPanel) {
  // Three-tile lots and block centres: the illegal kinds come in.
  w().game.economy.group_sizes[0] = 4;
  // The four plain types get the sizes 1, 3, 5 and 7, so a largest lot of 3 admits two of them,
  // the count expected below.
  for (std::size_t i = 0; i < 4; ++i) w().game.economy.businesses[i].raw_07[4] = static_cast<std::uint8_t>(2 * i + 1);
  set(lists.lots.lots3, {{2, 2}});
  set(lists.lots.centres, {{12, 7}});
  share();
  // Leftover text that a fresh panel does not have: the comparison with biz_panel_open fails
  // unless the button really rebuilds the panel.
  panel().typed = "n";
  const OrgOutcome out = o.fire_btn(s, Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Pick), 0, 0);
  EXPECT_EQ(out, OrgOutcome::stay());
  EXPECT_EQ(panel(), biz_panel_open(w(), 3, true));
  EXPECT_EQ(panel().lists[0].size(), 2u);
  EXPECT_EQ(panel().lists[4].size(), 15u);
  EXPECT_TRUE(panel().focus);
  // The clipboard typing keeps the keyboard.
  o.orders.clip.is_open = o.orders.clip.typing = true;
  EXPECT_TRUE(biz_reopen(o, s));
  EXPECT_FALSE(panel().focus);
  // Not a set-up card, or no card: the pick goes elsewhere.
  o.orders.ord.job_card = open(12);
  EXPECT_FALSE(biz_reopen(o, s));
  o.orders.ord.job_card.reset();
  EXPECT_FALSE(biz_reopen(o, s));
}

// ---- hover, read-out and the keyboard ----

TEST_F(BizUi, HoverFindsTheTopmostRowOfEachKind) {
  using B = bizcard::BizBtn;
  const auto biz = [](B b, std::int64_t v) { return Btn::sub(Btn::Kind::Biz, b, v); };
  // The list runs from bottom to top, as later buttons lie over earlier ones. The plain navigation
  // button overlaps row 0 on purpose, as do the small row 7 over row 1 and the front row over the
  // right part of row 0.
  o.buttons = {{100, 100, 150, 15, biz(B::Row, 0)},      {100, 120, 150, 15, biz(B::Row, 1)},
               {200, 100, 100, 15, biz(B::FrontRow, 2)}, {100, 100, 40, 40, Btn::nav(1)},
               {120, 120, 20, 5, biz(B::Row, 7)},        {0, 0, 10, 10, biz(B::Row, -1)}};
  struct Case {
    std::int32_t x, y;
    bool scaled;
    std::optional<std::size_t> row, front;
  };
  // Boxes include their left and top edges but not the right and bottom ones: row 0 covers x 100
  // to 249 and y 100 to 114, so (249, 114) hits it and (250, 114) does not. In the 640 layout the
  // pointer is scaled by 5/4 first, 90 to 112 and 85 to 106.
  const std::vector<Case> cases = {
      {110, 105, false, 0, std::nullopt},  // under another kind of button still
      {210, 105, false, 0, 2},              // a row and a front row at once
      {125, 122, false, 7, std::nullopt},   // the later of two rows
      {125, 130, false, 1, std::nullopt},
      {249, 114, false, 0, 2},
      {250, 114, false, std::nullopt, 2},   // right edge outside
      {5, 5, false, std::nullopt, std::nullopt},  // a negative row is none
      {90, 85, true, 0, std::nullopt},      // the 640 layout: (112, 106)
      {90, 85, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    o.scaled = c.scaled;
    biz_hover_at(o, c.x, c.y, false, 0);
    EXPECT_EQ(panel().hover, c.row) << c.x << "," << c.y;
    EXPECT_EQ(card().biz->front.hover, c.front) << c.x << "," << c.y;
  }
  // A window over the point keeps the rows; without the new-order card
  // nothing is touched.
  o.scaled = false;
  biz_hover_at(o, 125, 130, true, 0);
  EXPECT_EQ(panel().hover, 1u);
  o.orders.ord.viewed = 0;
  biz_hover_at(o, 110, 105, false, 0);
  EXPECT_EQ(panel().hover, 1u);
}

TEST_F(BizUi, HoverOnTheRooftopShowsTheFootprintUnderThePointer) {
  // The rooftop form's rectangle is the one without the page's records.
  const org_art::ScopedInstall none(std::nullopt);
  o.page_box = {16, 44, 100, 40, 200, 260};
  gfx::Frame f{320, 240};
  gfx::Art art;
  // Every palette entry gets its own value, so a pixel's colour tells exactly which index was
  // drawn.
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + static_cast<std::uint32_t>(i);
  // The first drawing creates the view. The scroll can be set only after that, and the second
  // drawing is needed for lt_map.roof to take on the new position.
  maps::roof_page(o, f, art, s, 0);
  ASSERT_TRUE(o.orders.roof_view);
  o.orders.roof_view->scroll_x = o.orders.roof_view->scroll_y = 0;  // the city's corner
  maps::roof_page(o, f, art, s, 0);
  ASSERT_TRUE(o.lt_map.roof);
  const views::rooftop::Roof& r = *o.lt_map.roof;
  // Screen point of rooftop pixel (px, py).
  const auto at = [&](std::int32_t px, std::int32_t py) { return std::pair{r.view_x - r.origin_x + px, r.view_y - r.origin_y + py}; };
  const auto [x6, y6] = at(125, 125);
  const maps::Box view{r.view_x, r.view_y, r.view_w, r.view_h};
  ASSERT_TRUE(view.contains(x6, y6)) << r.origin_x << "," << r.origin_y;
  // Plants a known hover before each call, so a result of nothing (hover cleared) can be told
  // apart from the planted value (hover left alone).
  const auto hover_at = [&](std::pair<std::int32_t, std::int32_t> p, bool no_hit = false) {
    o.lt_map.hover = maps::Hover{0, 0, 1, std::nullopt};
    biz_hover_at(o, p.first, p.second, no_hit, 1000);
    return o.lt_map.hover;
  };
  // Until a row is picked the card places nothing.
  EXPECT_EQ(hover_at({x6, y6}), (maps::Hover{0, 0, 1, std::nullopt}));
  o.fire_btn(s, Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::Row, 2), 0, 0);
  ASSERT_EQ(card().mode, 6);
  card().footprint = 8;  // a block's middle
  // Tiles are 20 pixels wide, so tile 6 starts at 120 and the outline spans three tiles, up to but
  // not including 180. Tile (7, 6) expects the same box, since the outline belongs to the block
  // and not to the tile under the pointer. The third field is the time passed in plus 99999.
  const maps::Hover six{6, 6, 1000 + 99999, std::array{120, 120, 180, 180}};
  struct Case {
    std::pair<std::int32_t, std::int32_t> p;
    bool no_hit;
    std::optional<maps::Hover> want;
  };
  // Three pixels are added to the pointer's y before dividing by 20: 117 becomes 120, row 6, while
  // 116 becomes 119, row 5, which is no lot. At the lower end 136 becomes 139, still row 6. A
  // point that misses the lots clears the hover; a window or a tool button leaves it untouched.
  const std::vector<Case> cases = {
      {at(125, 125), false, six},
      {at(120, 117), false, six},  // three pixels lower counts
      {at(120, 116), false, std::nullopt},
      {at(139, 136), false, six},
      {at(145, 125), false, maps::Hover{7, 6, 1000 + 99999, std::array{120, 120, 180, 180}}},
      {at(85, 125), false, std::nullopt},  // tile (4, 6) is no lot
      {at(125, 125), true, maps::Hover{0, 0, 1, std::nullopt}},  // under a window
      {{r.view_x + 6, r.view_y + 6}, false, maps::Hover{0, 0, 1, std::nullopt}},  // a tool button
  };
  for (const Case& c : cases) EXPECT_EQ(hover_at(c.p, c.no_hit), c.want) << c.p.first << "," << c.p.second;
  // The footprint is outlined where the tile alone would not reach.
  biz_hover(o, x6, y6, false);
  f = gfx::Frame(320, 240);
  maps::roof_page(o, f, art, s, 0);
  const auto px = [&](std::pair<std::int32_t, std::int32_t> p) { return f.pixels[std::size_t(p.second) * 320 + std::size_t(p.first)]; };
  // The left edge is drawn at 120 and the right one at 179, the last pixel inside the box; the
  // middle at 150 must not have the outline's colour.
  EXPECT_EQ(px(at(120, 150)), art.colours[255]);
  EXPECT_EQ(px(at(179, 150)), art.colours[255]);
  EXPECT_NE(px(at(150, 150)), art.colours[255]);
}

TEST_F(BizUi, RowsReadOutTheCurrentList) {
  std::array<std::vector<BizEntry>, BIZ_TABS> tabs;
  tabs[1] = {{"Speakeasy", 4, 2, 1}, {"Caf\xC3\xA9", 130, 3, 8}};
  tabs[3] = {{"Dock", 0, 7, 9}};
  panel() = BizPanel::make(std::move(tabs));
  // The rows come out in the panel's sorted order with names in UTF-8. An open card with empty
  // lists reads out as tab -1 with no rows, while a closed card gives no read-out at all.
  EXPECT_EQ(biz_rows(o.orders), (BizRows{1, {"Caf\xC3\xA9 (type 130 group 3 size 8)", "Speakeasy (type 4 group 2 size 1)"}}));
  panel().press_tab(3);
  EXPECT_EQ(biz_rows(o.orders), (BizRows{3, {"Dock (type 0 group 7 size 9)"}}));
  panel() = BizPanel::make({});
  EXPECT_EQ(biz_rows(o.orders), (BizRows{-1, {}}));
  o.orders.card_open = false;
  EXPECT_EQ(biz_rows(o.orders), std::nullopt);
}

TEST_F(BizUi, KeyboardBoxAndFocusDropping) {
  struct Case {
    bool clip, card, lists, focus;
    bool box, dropped;
  };
  // The keyboard box is open when the clipboard is, or when an open card has lists to search.
  // Dropping focus works in fewer cases: it needs a closed clipboard, an open card with lists and
  // a panel that has focus. So the third case gives false twice for want of lists, and the fourth
  // keeps its focus because the clipboard is in front.
  const std::vector<Case> cases = {
      {false, true, true, true, true, true},    {false, true, true, false, true, false},
      {false, true, false, true, false, false}, {true, true, false, true, true, false},
      {true, false, true, true, true, false},   {false, false, true, true, false, false},
  };
  const orders::CardSel start = card();
  for (const Case& c : cases) {
    // The card is put back before the flags are set, because the turn before may have emptied the
    // panel or dropped its focus.
    o.orders.ord.job_card = start;
    o.orders.card_open = c.card;
    o.orders.clip.is_open = c.clip;
    if (!c.lists) panel() = BizPanel::make({});
    panel().focus = c.focus;
    const std::string at = base::cat(int{c.clip}, int{c.card}, int{c.lists}, int{c.focus});
    EXPECT_EQ(keys_box_open(o.orders), c.box) << at;
    EXPECT_EQ(biz_drop_focus(o.orders), c.dropped) << at;
    EXPECT_EQ(panel().focus, c.focus && !c.dropped) << at;
  }
  // Held keys move the business list while the clipboard is closed, the
  // clipboard's list while it is open.
  o.orders.ord.job_card = start;
  o.orders.card_open = true;
  o.orders.clip.is_open = false;
  // Gives the clipboard 30 rows of its own to move through, so that its selection can change
  // below.
  o.orders.clip.override_list = orders::Rows(30);
  const std::vector<std::uint32_t> down = {40}, page_down = {34};
  // Down goes to row 1, then page down to the last page of 15 rows, 4, and takes the selection
  // along.
  o.held_keys(gfx::Art{}, 400, 300, down);
  o.held_keys(gfx::Art{}, 400, 300, page_down);
  EXPECT_EQ(std::pair(panel().scroll, panel().selected), std::pair(4u, 4u));
  EXPECT_TRUE(panel().picked);
  o.orders.clip.is_open = true;
  o.held_keys(gfx::Art{}, 400, 300, down);
  EXPECT_EQ(o.orders.clip.selected, 1u);
  EXPECT_EQ(panel().selected, 4u);
  // Clicking the clipboard's text line takes the keyboard from the panel.
  panel().focus = true;
  o.orders.clip.typing = false;
  o.fire_btn(s, Btn::sub(Btn::Kind::Clip, clipboard::ClipBtn::Edit), 0, 0);
  EXPECT_TRUE(o.orders.clip.typing);
  EXPECT_FALSE(panel().focus);
}

// ---- drawing ----

template <class R>
org_rec::Pair<R> twin(R r) {
  return {r, r};
}

// Clipboard records with the board on sheet 1 at (0, 0), the arrows at
// (300, 80) and (300, 320), rows of 150 x 15 from (100, 100) every 20
// pixels in inks 10, 11 (hovered) and 12 (picked), the text line at
// (100, 350) in ink 13, 120 wide; the tab strip at (10, 40), five cells
// 30 apart.
struct BizDraw : BizUi {
  orders::Recs clip;
  BizRecs recs;
  org_art::OrgArt oa;
  gfx::Art art;
  gfx::Frame f{400, 400};

  BizDraw() {
    clip.board = twin(org_rec::SprRec{0, 0, 1, 0});
    clip.up_btn = twin(org_rec::BtnRec{300, 80, 0, {0, 0, 0}, 0, 0, 0});
    clip.down_btn = twin(org_rec::BtnRec{300, 320, 0, {0, 0, 0}, 0, 0, 0});
    clip.search_box = twin(org_rec::TextRec{100, 350, 8, 120, 13, {}, 0, 0, 0, 0});
    for (std::size_t i = 0; i < 11; ++i)
      clip.row_boxes[i] = twin(org_rec::TextRec{100, static_cast<std::int32_t>(100 + 20 * i), 150, 15, 10,
                                                {0, 11, 0}, 12, 0, 0, 0});
    recs.tabs.h800 = org_rec::GroupHead{10, 40, 0, 0, 63, 20, 40, 5, 0, 0, 0};
    for (std::int32_t k = 0; k < 5; ++k) recs.tabs.l800.push_back({30 * k, 0});
    recs.tabs.h640 = recs.tabs.h800;
    recs.tabs.l640 = recs.tabs.l800;
    // No palette entry is 0, so a pixel of 0 means that nothing was drawn there.
    for (std::size_t i = 0; i < oa.colours.size(); ++i) oa.colours[i] = 0x100000 + static_cast<std::uint32_t>(i);
    // Sheet 0 holds 20 x 10 sprites filled with index 1 and sheet 1 the 20 x 20 board filled with
    // index 5, so one pixel tells which of them was drawn last.
    oa.sheets = {gfx::Sprites(64, formats::spr::Sprite{std::vector<std::uint8_t>(200, 1), 20, 10, 0, 0, 0, 0}),
                 gfx::Sprites(1, formats::spr::Sprite{std::vector<std::uint8_t>(400, 5), 20, 20, 0, 0, 0, 0})};
    // Each character is a single set pixel, so the first pixel of a text box is enough to read the
    // ink of its row.
    art.text_font.assign(256, formats::spr::Sprite{{1}, 1, 1, 0, 0, 0, 0});
  }
  // Clears the buttons and the frame first, so the result shows this one drawing and nothing of
  // earlier ones.
  std::vector<Btn> draw(std::uint64_t now = 0) {
    o.buttons.clear();
    f.clear();
    biz_draw_with(o, f, art, oa, clip, recs, now);
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
  std::uint32_t px(std::int32_t x, std::int32_t y) const { return f.pixels[static_cast<std::size_t>(y) * 400 + x]; }
  // The pointer leads into o.buttons, which draw() empties and refills: use it before the next
  // draw() and look it up again after.
  const Hit* hit(bizcard::BizBtn b, std::int64_t v = 0) const {
    for (const Hit& h : o.buttons)
      if (h.btn == Btn::sub(Btn::Kind::Biz, b, v)) return &h;
    return nullptr;
  }
};

TEST_F(BizDraw, ButtonsRowsInksAndCaret) {
  using B = bizcard::BizBtn;
  const auto biz = [](B b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Biz, b, v); };
  // At scroll 4 the selected entry 6 is page row 2, while hover 1 is already a page row.
  panel().scroll = 4;
  panel().selected = 6;
  panel().picked = true;
  panel().hover = 1;
  // Only the filled tabs 0 and 2 get buttons, and there is no forward button because scroll 4 is
  // the last page. The order matters as well: the background has to come first, or it would lie
  // over the rest.
  std::vector<Btn> want = {biz(B::Bg), biz(B::Tab, 0), biz(B::Tab, 2), biz(B::Page, -1)};
  for (std::int64_t i = 0; i < 11; ++i) want.push_back(biz(B::Row, i));
  want.push_back(biz(B::Edit));
  EXPECT_EQ(draw(), want);
  EXPECT_EQ(px(5, 15), oa.colours[5]);  // the board below its 20 x 10 overlay
  EXPECT_EQ(px(5, 5), oa.colours[1]);
  // Each row's name starts at its box: picked, hovered and plain inks.
  EXPECT_EQ(px(100, 100 + 20 * 2), oa.colours[12]);
  EXPECT_EQ(px(100, 100 + 20 * 1), oa.colours[11]);
  EXPECT_EQ(px(100, 100), oa.colours[10]);
  const Hit* row = hit(B::Row, 3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((std::array{row->x, row->y, row->w, row->h}), (std::array{100, 160, 150, 15}));
  const Hit* edit = hit(B::Edit);
  EXPECT_EQ((std::array{edit->x, edit->y, edit->w, edit->h}), (std::array{100, 350, 120, 1}));
  // The caret blinks from the last key at the empty line's start.
  panel().typed_ms = 1000;
  // The caret is lit for half a second and dark for the next, counted from the last key: 499 ms
  // after it is still lit, 500 ms is dark, 1000 ms is lit again.
  for (const auto& [now, lit] : std::vector<std::pair<std::uint64_t, bool>>{{1000, true}, {1499, true}, {1500, false}, {2000, true}}) {
    draw(now);
    EXPECT_EQ(px(100, 350), lit ? oa.colours[13] : 0u) << now;
    EXPECT_EQ(px(101, 350), lit ? oa.colours[13] : 0u) << now;
  }
  // Typed text in the line's ink; the caret changes exactly its two pixels
  // over the text's end.
  panel().typed = "abc";
  panel().focus = false;
  draw(1000);
  EXPECT_EQ(px(100, 350), oa.colours[13]);
  // The frame without focus has no caret. Comparing it with the focused one finds exactly the
  // pixels the caret touches, wherever they may be.
  const std::vector<std::uint32_t> plain = f.pixels;
  panel().focus = true;
  draw(1000);
  // The caret's two pixels lie before the end of the text, not after it, so they cover its last
  // two columns.
  const std::int32_t end = 100 + gfx::Frame::text_width(art, "abc");
  std::vector<std::pair<std::int32_t, std::int32_t>> changed;
  for (std::int32_t y = 0; y < 400; ++y)
    for (std::int32_t x = 0; x < 400; ++x)
      if (f.pixels[static_cast<std::size_t>(y) * 400 + x] != plain[static_cast<std::size_t>(y) * 400 + x])
        changed.emplace_back(x, y);
  EXPECT_FALSE(changed.empty());
  for (const auto& [x, y] : changed) EXPECT_TRUE(y == 350 && (x == end - 2 || x == end - 1)) << x << "," << y;
  EXPECT_EQ(px(end - 2, 350), oa.colours[13]);
  EXPECT_EQ(px(end - 1, 350), oa.colours[13]);
  EXPECT_EQ(px(399, 399), 0u);
  EXPECT_FALSE(art.ink);  // the art's ink is put back
}

TEST_F(BizDraw, TheHoveredRowTakesTheHoverInkUntilThePointerLeaves) {
  using B = bizcard::BizBtn;
  // The hover is kept as a page row and the selection as a list index: with scroll 2, page row 3
  // and entry 5 are the same row, drawn at y 100 + 20 * 3 = 160.
  panel().scroll = 2;
  draw();
  const Hit* row = hit(B::Row, 3);
  ASSERT_NE(row, nullptr);
  biz_hover_at(o, row->x + 5, row->y + 5, false, 0);
  EXPECT_EQ(panel().hover, 3u);
  draw();
  EXPECT_EQ(px(100, 160), oa.colours[11]);
  EXPECT_EQ(px(100, 140), oa.colours[10]);
  // Picked wins over hovered.
  panel().picked = true;
  panel().selected = 5;
  draw();
  EXPECT_EQ(px(100, 160), oa.colours[12]);
  biz_hover_at(o, 5, 390, false, 0);
  EXPECT_EQ(panel().hover, std::nullopt);
  panel().picked = false;
  draw();
  EXPECT_EQ(px(100, 160), oa.colours[10]);
}

TEST_F(BizDraw, PageButtonsFollowTheScrollAndNothingWithoutTheCard) {
  using B = bizcard::BizBtn;
  draw();
  EXPECT_EQ(hit(B::Page, -1), nullptr);
  EXPECT_NE(hit(B::Page, 1), nullptr);
  EXPECT_EQ(hit(B::Tab, 1), nullptr);  // an empty tab takes no click
  // Tab 2 has two rows, so both page buttons go and only rows 0 and 1 can be clicked.
  panel().press_tab(2);
  draw();
  EXPECT_EQ(hit(B::Page, 1), nullptr);
  EXPECT_NE(hit(B::Row, 1), nullptr);
  EXPECT_EQ(hit(B::Row, 2), nullptr);
  // Three states in which nothing may be drawn or clicked: the panel not shown, the card closed,
  // and an existing order being viewed.
  for (const int off : {0, 1, 2}) {
    card().biz->shown = off != 0;
    o.orders.card_open = off != 1;
    if (off == 2) o.orders.ord.viewed = 0;
    EXPECT_TRUE(draw().empty()) << off;
    EXPECT_TRUE(std::all_of(f.pixels.begin(), f.pixels.end(), [](std::uint32_t p) { return p == 0; }));
  }
}

TEST_F(BizDraw, SmallLayoutPlacesRowsAndLineByTheTwins) {
  using B = bizcard::BizBtn;
  f.scaled640 = true;
  clip.row_boxes[0].r640 = org_rec::TextRec{80, 80, 120, 12, 10, {0, 11, 0}, 12, 0, 0, 0};
  clip.search_box.r640 = org_rec::TextRec{80, 280, 8, 96, 13, {}, 0, 0, 0, 0};
  draw();
  const Hit* row = hit(B::Row, 0);
  ASSERT_NE(row, nullptr);
  // The position is scaled by 5/4 with a rounding offset, while width and height stay as recorded:
  // x is 403 >> 2 = 100 and y is 388 >> 2 = 97. The text line in the same way lands at y 1388 >> 2
  // = 347.
  EXPECT_EQ((std::array{row->x, row->y, row->w, row->h}), (std::array{(80 * 5 + 3) >> 2, (80 * 5 - 12) >> 2, 120, 12}));
  const Hit* edit = hit(B::Edit);
  EXPECT_EQ((std::array{edit->x, edit->y, edit->w}), (std::array{(80 * 5 + 3) >> 2, (280 * 5 - 12) >> 2, 96}));
}

// ---- a set-up card from its opening ----

TEST_F(BizEcon, SetUpCardOpensPicksAndPrices) {
  Organiser o = Organiser::make();
  o.orders.card_open = true;
  set(lists.lots.lots3, {{11, 2}});
  o.orders.targets = std::make_shared<const orders::TargetLists>(lists);
  orders::card_open(o, s, 9, std::nullopt);  // set up a business
  ASSERT_TRUE(o.orders.ord.job_card);
  // This refers into the organiser's own card, so the calls below must change that card in place;
  // a replaced card would leave the reference without an object.
  CardSel& c = *o.orders.ord.job_card;
  ASSERT_TRUE(c.biz);
  EXPECT_EQ(c.order_class, 2);
  EXPECT_EQ(c.rows, (std::array<std::optional<std::string>, 3>{std::nullopt, card_fx::exe(0x7A4058), ""}));
  EXPECT_FALSE(c.ready);
  EXPECT_EQ(c.biz->panel, biz_panel_open(w(), 3, false));
  // The only lot has three tiles, so Cinema with size 9 is left out.
  EXPECT_EQ(c.biz->panel.lists[0], (std::vector<BizEntry>{{"Bakery", 1, 3, 3}, {"Warehouse", 0, 3, 1}}));
  // "B" finds the bakery; the card picks among the three-tile lots.
  EXPECT_TRUE(biz_char_at(o.orders, o.faults, s, 'B', 24, 0));
  EXPECT_EQ(c.mode, 6);
  EXPECT_EQ(c.footprint, 3);
  EXPECT_EQ(card_fx::cells(c.target_set), (std::vector<card_fx::Xy>{{11, 2}}));
  ASSERT_TRUE(c.roof_press6(11, 2));
  // Pressing the tile only sets the place; this call then brings the card's type, name row, price
  // and ready state up to date, which the checks below rely on.
  c.biz_changed(s);
  EXPECT_FALSE(c.biz->place_missing);
  EXPECT_EQ(std::pair(c.biz->type, c.biz->group), std::pair(1, std::uint8_t{3}));
  EXPECT_EQ(c.rows[0], "Bakery");
  // The price is asked of a copy, so the question cannot alter the world the card works on. A
  // missing quote becomes -1, so it cannot pass for an ordinary amount.
  sim::world::World copy = w();
  EXPECT_EQ(c.amount, orders::quote_setup_price(copy, 11, 2, 3, 1).value_or(-1));
  EXPECT_TRUE(c.ready);
  // The other row, clicked: the place is kept where the new type fits.
  o.fire_btn(s, Btn::sub(Btn::Kind::Biz, bizcard::BizBtn::Row, 1), 0, 0);
  EXPECT_EQ(c.biz->panel.selected, 1u);
  EXPECT_EQ(c.footprint, 1);
  EXPECT_TRUE(c.biz->place_missing);  // no one-tile lot holds the three tiles
  EXPECT_EQ(c.rows[1], card_fx::exe(0x7A4058));
}

}  // namespace
}  // namespace game::organiser::money
