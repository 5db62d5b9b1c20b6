/*
 * Drives the clipboard through its openings, clicks, keys, typed search and removals, and checks
 * which mode, tab, sub-list and row it ends on. The Clip fixture offers two ways in. put() and
 * cache() fill the raw lists that the open functions arrange and filter, while shown() hands
 * finished lists straight to open_lists and leaves the raw cache alone. Picks come back as
 * targets, and the tests compare them by person id. The free functions for searching, colours and
 * card templates are tested without the fixture.
 */
#include "game/organiser/base/orders/clipboard.hpp"

#include <gtest/gtest.h>

#include <random>
#include <variant>

#include "game/organiser/orders/clip_fx.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "support/street_world.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::orders {
namespace {

using clipboard::ClipBtn;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;
using sim::world::object::Class;

using clip_fx::shape;
// The text doubles as the key, so the typed search runs on exactly what a test writes.
Item person(Id id, std::string key = "") { return Item{key, key, Person{id}, false, 0}; }
Item building(std::uint16_t x, std::uint16_t y) { return Item{"b", "b", Building{x, y, 1}, false, 0}; }
Rows people(std::size_t n, Id from = 1) {
  Rows r;
  for (std::size_t i = 0; i < n; ++i) r.push_back(person(static_cast<Id>(from + i)));
  return r;
}
// 0 stands for no pick. That works because people() numbers from 1 and object 0 is the gang.
Id id_of(const Pick& p) { return p ? std::get<Person>(*p).id : 0; }

// A clipboard over a world of three blocks, the player's gang (object 0) and
// 30 hoods (objects 1 to 30); `raw` holds the raw lists the visit's cache
// is given.
struct Clip : ::testing::Test {
  session::Session s;
  ClipUi c;
  Raw raw = Raw(RAW_LISTS);

  void SetUp() override {
    s.world = test_support::tile_world(3, 1);
    // The gang goes in first so that it becomes object 0 and the hoods follow as 1 to 30.
    plan_fx::add_gang(s.world, 0);
    for (int i = 0; i < 30; ++i) s.world.objects.push(world_fx::obj(Class::Hood, 2000 + static_cast<std::uint32_t>(i)));
  }
  // The raw list behind sub-list p of tab t in mode m.
  std::vector<Target>& at(std::uint8_t m, std::size_t t, std::size_t p) { return raw[subs_of(m, t, false)[p]]; }
  void put(std::uint8_t m, std::size_t t, std::size_t p, const Rows& rows) {
    auto& l = at(m, t, p);
    l.clear();
    for (const Item& i : rows) l.push_back(i.target);
  }
  // The visit's cache holds `raw` as it is now.
  void cache() { c.raw_cache = std::make_shared<Raw>(raw); }
  // Opens the given rows without touching the raw cache. A failed ASSERT leaves just this helper,
  // and the calling test runs on.
  void shown(std::uint8_t m, std::size_t t, std::size_t p, Rows rows) {
    Modes x = shape();
    x[m][t][p] = std::move(rows);
    c.open_lists(std::move(x), std::nullopt, m);
    ASSERT_TRUE(c.is_open);
    ASSERT_EQ(c.mode, m);
  }
};

std::vector<Target> targets(const Rows& rows) {
  std::vector<Target> out;
  for (const Item& i : rows) out.push_back(i.target);
  return out;
}

TEST(ClipLayout, SubListsNumberTheRawLists) {
  for (const bool wide : {false, true}) {
    // Sized for the wide layout in both rounds, so at() throws if a narrow sub-list names a list
    // beyond it.
    std::vector<int> seen(RAW_LISTS_WIDE, 0);
    for (std::uint8_t m = 0; m < 4; ++m)
      for (std::size_t t = 0; t < TAB_COUNTS[m]; ++t)
        for (const std::uint32_t k : subs_of(m, t, wide)) ++seen.at(k);
    EXPECT_TRUE(subs_of(0, 8, wide).empty() && subs_of(2, 2, wide).empty() && subs_of(4, 0, wide).empty());
    for (std::size_t k = 0; k < RAW_LISTS_WIDE; ++k) {
      // Each list belongs to exactly one sub-list, or two tabs would show the same rows. Lists 111
      // to 114 belong to none in either layout, and those from 115 on appear in the wide one
      // alone.
      const bool used = (k < 111) || (wide && k >= 115);
      EXPECT_EQ(seen[k], used ? 1 : 0) << k << " wide " << wide;
    }
  }
  // The extension lists follow a tab's ordinary ones. Mode 0, tab 3 has seven of those, numbered 0
  // to 6, so list 115 lands at 7.
  EXPECT_EQ(subs_of(0, 3, true)[7], 115u);
  EXPECT_EQ(subs_of(1, 3, true)[6], 135u);
  EXPECT_EQ(subs_of(3, 2, true)[10], 122u);
}

TEST_F(Clip, ANewClipboardIsHiddenAndEmpty) {
  EXPECT_FALSE(c.is_open);
  EXPECT_TRUE(c.list().empty());
  EXPECT_EQ(c.page_states(), (std::array<std::uint8_t, 2>{ST_OFF, ST_OFF}));
  for (std::uint8_t m = 0; m < 4; ++m) EXPECT_FALSE(c.mode_has(m));
  // Modes run from 0 to 3, and asking for another one aborts instead of answering false.
  EXPECT_DEATH(c.mode_has(4), "mode");
}

TEST_F(Clip, OpeningChoosesTheMode) {
  struct Case {
    std::vector<std::uint8_t> with_rows;
    std::optional<std::uint8_t> filter;
    std::uint8_t asked, mode;
    bool open;
  };
  // An asked mode with rows is kept. Without a filter an empty one gives way to a mode that has
  // rows: rows in 1 and 3, asked for 0, gives 1. With a filter modes 0 and 1 stand in for each
  // other, so asking for 0 without rows ends hidden in mode 1, and asking for 2 does not reach the
  // rows in mode 3.
  const std::vector<Case> cases = {
      {{2}, std::nullopt, 0, 2, true},  {{}, std::nullopt, 0, 0, false}, {{1, 3}, std::nullopt, 0, 1, true},
      {{}, 5, 0, 1, false},             {{1}, 5, 0, 1, true},            {{0}, 5, 1, 0, true},
      {{3}, 5, 2, 2, false},            {{3}, std::nullopt, 3, 3, true}, {{0}, std::nullopt, 1, 0, true},
  };
  for (const Case& k : cases) {
    ClipUi u;
    u.open_blocked = true;
    Modes m = shape();
    // The rows sit in the last sub-list of the last tab, so the mode counts as filled only if the
    // check gets through all of its tabs.
    for (const std::uint8_t x : k.with_rows) m[x].back().back() = people(2);
    u.open_lists(std::move(m), k.filter, k.asked);
    EXPECT_EQ(u.mode, k.mode) << k.asked;
    EXPECT_EQ(u.is_open, k.open) << k.asked;
    // An opening with a filter lifts the block even if the clipboard stays hidden; one without a
    // filter leaves it set.
    EXPECT_EQ(u.open_blocked, !k.filter) << k.asked;
    EXPECT_EQ(u.typing, k.open);
  }
}

TEST_F(Clip, AnOpeningWithoutRowsKeepsTheView) {
  shown(0, 3, 2, people(30));
  c.typed = "ab";
  c.scroll = 11;
  c.open_lists(shape(), std::nullopt, 0);
  EXPECT_FALSE(c.is_open);
  EXPECT_EQ(c.tab, 3u);
  EXPECT_EQ(c.sub, 2u);
  EXPECT_EQ(c.typed, "ab");
  EXPECT_EQ(c.scroll, 11u);
  // With the keyboard taken the clipboard still opens, but typing stays off.
  c.keyboard_taken = true;
  Modes m = shape();
  m[0][1][0] = people(1);
  c.open_lists(std::move(m), std::nullopt, 0);
  EXPECT_TRUE(c.is_open);
  EXPECT_FALSE(c.typing);
  EXPECT_EQ(c.tab, 1u);
  EXPECT_EQ(c.scroll, 0u);
}

TEST_F(Clip, ScrollButtonsAndKeys) {
  shown(0, 0, 0, people(25));
  std::vector<std::size_t> seen;
  // The comma operator runs the click first and then yields the scroll position it led to.
  for (int i = 0; i < 3; ++i) seen.push_back((c.click(ClipBtn::Down), c.scroll));
  for (int i = 0; i < 2; ++i) seen.push_back((c.click(ClipBtn::Up), c.scroll));
  // A page is 11 rows, so 25 rows scroll to 14 at most. Down goes from 0 to 11, then 22 is cut to
  // 14 and stays there; Up goes to 3, and the next step stops at 0.
  EXPECT_EQ(seen, (std::vector<std::size_t>{11, 14, 14, 3, 0}));

  struct Case {
    std::size_t rows, scroll, selected;
    std::uint32_t key;
    std::size_t to_scroll, to_selected;
    Id pick;  // 0: none
  };
  // Keys 33 and 34 move a page up or down and 38 and 40 a single row; the pick is the row plus
  // one. With 30 rows, key 40 on row 10, the last visible one, scrolls by one and selects row 11.
  // Key 34 on a list that fits the page selects its last row, 5 of 6. At either end the row stays
  // and is picked again, and an empty list gives no pick.
  const std::vector<Case> cases = {
      {25, 11, 11, 34, 14, 14, 15}, {6, 0, 0, 34, 0, 5, 6},      {0, 0, 0, 34, 0, 0, 0},
      {25, 0, 0, 38, 0, 0, 1},      {25, 14, 24, 40, 14, 24, 25}, {30, 0, 10, 40, 1, 11, 12},
      {30, 11, 11, 33, 0, 0, 1},    {30, 5, 5, 38, 4, 4, 5},      {30, 19, 29, 40, 19, 29, 30},
  };
  for (const Case& k : cases) {
    Modes m = shape();
    m[0][0][0] = people(k.rows);
    c.open_lists(std::move(m), std::nullopt, 0);
    // Set after the opening, which starts a newly shown list at scroll 0.
    c.scroll = k.scroll;
    c.selected = k.selected;
    const Pick p = c.key(k.key);
    EXPECT_EQ(c.scroll, k.to_scroll) << k.rows << " " << k.key;
    EXPECT_EQ(c.selected, k.to_selected) << k.rows << " " << k.key;
    EXPECT_EQ(id_of(p), k.pick) << k.rows << " " << k.key;
    EXPECT_TRUE(c.highlight);
  }
  c.highlight = false;
  EXPECT_FALSE(c.key(65));
  EXPECT_FALSE(c.highlight);
}

TEST_F(Clip, ClicksOnTabsSubListsModesAndRows) {
  put(0, 3, 4, people(3));
  put(0, 3, 5, people(3, 10));
  put(0, 5, 0, people(2, 20));
  put(1, 2, 1, {building(4, 5)});
  cache();
  c.open(s, std::nullopt, 0);
  EXPECT_EQ((std::array{c.tab, c.sub}), (std::array<std::size_t, 2>{3, 4}));
  // 0 is a button with rows behind it, 1 the current one and 2 an empty one. Tab 3 is current and
  // tab 5 could be chosen.
  EXPECT_EQ(c.tab_states(), (std::vector<std::uint8_t>{2, 2, 2, 1, 2, 0, 2, 2}));
  EXPECT_EQ(c.sub_states(), (std::vector<std::uint8_t>{2, 2, 2, 2, 1, 0, 2}));
  EXPECT_EQ(c.mode_states(), (std::array<std::uint8_t, 2>{1, 0}));
  c.typed = "x";
  // A click on the current tab keeps the typed text, while one on the current sub-list clears it.
  c.click(ClipBtn::Tab, 3);
  EXPECT_EQ(c.typed, "x");
  c.click(ClipBtn::Sub, 4);
  EXPECT_EQ(c.typed, "");
  EXPECT_EQ(id_of(c.click(ClipBtn::Row, 2)), 3u);
  EXPECT_EQ(c.selected, 2u);
  EXPECT_FALSE(c.click(ClipBtn::Row, 3));
  c.click(ClipBtn::Tab, 5);
  EXPECT_EQ(c.sub, 0u);
  EXPECT_FALSE(c.highlight);
  // A tab that does not exist is not turned away or clamped, so the list, the sub-list states and
  // a row click must all cope with it.
  c.click(ClipBtn::Tab, 9);
  EXPECT_TRUE(c.list().empty());
  EXPECT_TRUE(c.sub_states().empty());
  EXPECT_FALSE(c.click(ClipBtn::Row, 0));
  c.click(ClipBtn::Mode, 1);
  EXPECT_EQ(c.mode, 1);
  EXPECT_EQ((std::array{c.tab, c.sub}), (std::array<std::size_t, 2>{2, 1}));
  // The lock makes a mode click do nothing and shows both mode buttons as unavailable.
  c.modes_locked = true;
  c.click(ClipBtn::Mode, 0);
  EXPECT_EQ(c.mode, 1);
  EXPECT_EQ(c.mode_states(), (std::array<std::uint8_t, 2>{2, 2}));
  c.click(ClipBtn::Close);
  EXPECT_FALSE(c.is_open);
}

TEST_F(Clip, TypedSearch) {
  bool gu18 = false;  // the walk back's correction
  Rows r;
  for (const char* k : {"ab", "abc", "abd", "b", "ba", "bb", "c"}) r.push_back(person(static_cast<Id>(r.size() + 1), k));
  shown(0, 0, 0, r);
  ASSERT_TRUE(c.typing);
  // The keys must be in sorted order for the search. The two trailing spaces stay in the typed
  // text but do not spoil the match with "ba" in row 4.
  for (const char ch : std::string("ba  ")) c.type_char(static_cast<std::uint8_t>(ch), 24, gu18);
  EXPECT_EQ(c.typed, "ba  ");
  EXPECT_TRUE(c.highlight);
  EXPECT_EQ(c.selected, 4u);
  for (int i = 0; i < 4; ++i) c.type_char(8, 24, gu18);
  EXPECT_TRUE(c.typed.empty());
  EXPECT_FALSE(c.highlight);
  // Backspace on an empty text must be harmless.
  c.type_char(8, 24, gu18);
  EXPECT_FALSE(c.highlight);
  // The walk back stops at row 1 unless corrected.
  for (const bool fix : {false, true}) {
    gu18 = fix;
    c.typed.clear();
    c.type_char('a', 24, gu18);
    // Rows 0 to 2 match "a". The corrected walk reaches 0, the other stops at 1.
    EXPECT_EQ(c.selected, fix ? 0u : 1u);
  }
  c.type_char('z', 24, gu18);
  EXPECT_FALSE(c.highlight);
  // At the limit the character is dropped but the search runs again.
  c.typed.clear();
  c.type_char('b', 1, gu18);
  // Moved away from the match so that the second search shows: returning to row 3 proves it ran
  // with the unchanged "b".
  c.selected = 0;
  c.type_char('a', 1, gu18);
  EXPECT_EQ(c.typed, "b");
  EXPECT_EQ(c.selected, 3u);
  // Characters outside 32 to 255 only touch the clock.
  c.typed = "b";
  c.highlight = true;
  // 127 is dropped as well, although it lies between 32 and 255.
  for (const std::uint32_t ch : {300u, 127u, 7u}) c.type_char(ch, 24, gu18);
  EXPECT_EQ(c.typed, "b");
  EXPECT_TRUE(c.highlight);
  // One typed character becomes two UTF-8 bytes, and the backspace after it has to remove both, or
  // half a character would remain.
  c.type_char(0xE9, 24, gu18);
  EXPECT_EQ(c.typed, "b\xC3\xA9");
  c.type_char(8, 24, gu18);
  EXPECT_EQ(c.typed, "b");
  // Character 13 ends typing, after which letters are ignored until the edit button turns it on
  // again.
  c.type_char(13, 24, gu18);
  EXPECT_FALSE(c.typing);
  c.type_char('c', 24, gu18);
  EXPECT_EQ(c.typed, "b");
  c.click(ClipBtn::Edit);
  EXPECT_TRUE(c.typing);
}

TEST(ClipSearch, FindTypedAgreesWithALinearScan) {
  // The fixed seed gives the same 300 rounds on each run. Short keys over three letters make
  // shared prefixes, duplicates and misses frequent.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> keys(rng() % 12);
    for (auto& k : keys)
      for (std::size_t i = 0, n = rng() % 4; i < n; ++i) k.push_back(static_cast<char>('a' + rng() % 3));
    // The search relies on sorted keys; the linear scan below would find a first match in any
    // order.
    std::sort(keys.begin(), keys.end());
    std::string t;
    for (std::size_t i = 0, n = 1 + rng() % 2; i < n; ++i) t.push_back(static_cast<char>('a' + rng() % 3));
    std::optional<std::size_t> want;
    for (std::size_t i = 0; i < keys.size() && !want; ++i)
      if (keys[i].compare(0, t.size(), t) == 0 && keys[i].size() >= t.size()) want = i;
    const auto [found, at] = find_typed_to(keys, t, true);
    EXPECT_EQ(found, want.has_value()) << t;
    if (want) {
      EXPECT_EQ(at, *want) << t;
    }
    const auto [found0, at0] = find_typed_to(keys, t, false);
    EXPECT_EQ(found0, found);
    if (want) {
      // Unfixed, a first match at 0 is found only by landing on it.
      if (*want > 0) {
        EXPECT_EQ(at0, *want);
      } else {
        // Row 0 matches, but the uncorrected walk may stop at 1, so either index is accepted.
        EXPECT_LE(at0, 1u);
      }
    }
  }
  EXPECT_EQ(find_typed_to({}, "a", true), (std::pair<bool, std::size_t>{false, 0}));
}

TEST_F(Clip, CardOpeningIsHeldBackUntilOpenPending) {
  put(0, 3, 2, people(2));     // colour list 13
  put(0, 3, 3, people(3, 5));  // colour list 14
  put(1, 0, 1, {building(1, 1)});
  put(1, 0, 6, {building(2, 2), building(3, 3)});  // position 6: bit 0x02
  cache();
  std::vector<std::uint8_t> templ(16, 0);
  // Byte 1 + tab masks a tab of mode 0, with the last sub-list in the lowest bit. Tab 3 has seven,
  // so position 6 is 0x01 and position 3 is 0x08.
  templ[1 + 3] = 0x08;  // mode 0 tab 3: position 3 only
  // Mode 1 follows the eight tabs of mode 0, so its tab 0 is byte 1 + 8. It has eight ordinary
  // sub-lists, which puts position 6 at 0x02 instead of 0x01.
  templ[9] = 0x02;
  // The card's people and area: person 7 and tile (3, 3) are not on it.
  const std::vector<Id> ids = {1, 2, 5, 6};
  CardData card{sim::plans::grid(8, 8)};
  for (const Xy& xy : {Xy{1, 1}, Xy{2, 2}}) sim::world::gset(card.area, xy.first, xy.second);
  c.open_card(s, 7, ids, card, templ, 0);
  EXPECT_FALSE(c.is_open);
  EXPECT_TRUE(c.pending);
  // Persons 1 and 2 are on the card, but the template does not show this sub-list. A row must pass
  // both the template and the card.
  EXPECT_TRUE(c.lists[0][3][2].empty());
  EXPECT_EQ(c.lists[0][3][3].size(), 2u);
  EXPECT_EQ(targets(c.lists[0][3][3]), (std::vector<Target>{Person{5}, Person{6}}));
  EXPECT_TRUE(c.lists[1][0][1].empty());
  EXPECT_EQ(targets(c.lists[1][0][6]), (std::vector<Target>{Building{2, 2, 1}}));
  // The lists were ready before this; the call merely shows them, and a second call finds nothing
  // pending and returns false.
  EXPECT_TRUE(c.open_pending());
  EXPECT_TRUE(c.is_open);
  EXPECT_EQ(c.sub, 3u);
  EXPECT_FALSE(c.open_pending());
}

TEST_F(Clip, TemplateOpeningKeepsTheListedTargets) {
  put(0, 1, 1, {person(1), person(2)});
  put(1, 0, 0, {building(3, 4), building(5, 6)});
  put(2, 0, 0, people(3));
  cache();
  // With every bit set the template hides nothing, so the missing rows below come from the two
  // sets.
  std::vector<std::uint8_t> templ(16, 0xFF);
  c.open_template(s, templ, std::set<Id>{2}, std::nullopt, 1);
  EXPECT_EQ(targets(c.lists[0][1][1]), std::vector<Target>{Person{2}});
  EXPECT_EQ(c.lists[1][0][0].size(), 2u);
  // Person 2 is in this raw list as well, yet mode 2 stays empty in a template opening.
  EXPECT_TRUE(c.lists[2][0][0].empty());
  EXPECT_EQ(c.mode, 1);
  EXPECT_TRUE(c.is_open);
  // No set means no limit, while an empty set lets nothing through: both people stay and both
  // buildings go.
  c.open_template(s, templ, std::nullopt, std::set<Xy>{}, 0);
  EXPECT_TRUE(c.lists[1][0][0].empty());
  EXPECT_EQ(c.lists[0][1][1].size(), 2u);
}

TEST_F(Clip, PayrollAndSquealers) {
  put(0, 0, 0, people(2));
  cache();
  // The filled sub-list is not one the payroll shows, so nothing opens, but the mode lock is set
  // all the same.
  c.open_payroll(s);
  EXPECT_FALSE(c.is_open);
  EXPECT_TRUE(c.modes_locked);
  EXPECT_TRUE(c.lists[0][0][0].empty());
  put(0, 1, 1, people(1, 9));
  cache();
  c.open_payroll(s);
  EXPECT_TRUE(c.is_open);
  EXPECT_EQ(id_of(c.click(ClipBtn::Row, 0)), 9u);

  // A squealer standing in a building of the kind-6 tiles (6, 1) and (8, 3)
  // keeps the buildings on its tiles only.
  for (const Xy& xy : {Xy{6, 1}, Xy{8, 3}}) {
    auto& t = test_support::tile_at(s.world, xy.first, xy.second);
    t.kind = 6;
    t.a = t.b = -1;
  }
  const Id squealer = plan_fx::member(s.world, Class::Lieutenant, 0, "t1f_a", 6, 1);
  put(0, 6, 3, {person(squealer)});
  put(1, 0, 0, {building(1, 1), building(8, 3)});
  put(1, 3, 0, {building(8, 3)});
  cache();
  c.open_squealers(s);
  EXPECT_TRUE(c.lists[0][1][1].empty());
  // The squealer stands on (6, 1), but (8, 3) is a tile of the same building and so its entry
  // stays, while (1, 1) goes. The same building in tab 3 is dropped.
  EXPECT_EQ(targets(c.lists[1][0][0]), (std::vector<Target>{Building{8, 3, 1}}));
  EXPECT_TRUE(c.lists[1][3][0].empty());
  EXPECT_FALSE(c.modes_locked);
  EXPECT_EQ((std::array{c.mode, static_cast<std::uint8_t>(c.tab)}), (std::array<std::uint8_t, 2>{0, 6}));
}

TEST_F(Clip, RemovingAShownLieutenantKeepsHisRowUntilHeIsDead) {
  const Id a = plan_fx::member(s.world, Class::Lieutenant, 0, "t1f_a", 1, 1);
  const Id b = plan_fx::member(s.world, Class::Lieutenant, 0, "t1f_a", 1, 1);
  c.visit_start(s, false);  // the gang's lieutenants in list 30
  ASSERT_EQ((*c.raw_cache)[30].size(), 2u);
  const std::shared_ptr<Raw> other = c.raw(s);  // a second handle: the change is private
  shown(2, 0, 0, {person(a), person(b)});
  // Works on three places at once: the raw list and the arranged list lose the person straight
  // away, while list() goes on showing the old rows. As another handle shares the raw lists, the
  // change is made on a copy.
  c.remove_person(s.world, 0, a);
  EXPECT_EQ((*c.raw_cache)[30], std::vector<Target>{Person{b}});
  EXPECT_EQ((*other)[30].size(), 2u);
  EXPECT_EQ(targets(c.lists[2][0][0]), std::vector<Target>{Person{b}});
  EXPECT_EQ(c.list().size(), 2u);
  // He is removed but not dead, so his row stays until the death is recorded below.
  c.drop_removed(s.world);
  EXPECT_EQ(c.list().size(), 2u);
  s.world.dead.insert(a);
  c.drop_removed(s.world);
  EXPECT_EQ(targets(c.list()), std::vector<Target>{Person{b}});
  EXPECT_TRUE(c.override_list);
}

TEST_F(Clip, RemovingFromAColourListRefreshesOrHidesIt) {
  for (const bool last : {true, false}) {
    raw = Raw(RAW_LISTS);
    // List 12 is sub-list 1 of mode 0, tab 3, the one shown below, so cache and view hold the same
    // people.
    raw[12] = {Person{1}};
    if (!last) raw[12].push_back(Person{2});
    cache();
    shown(0, 3, 1, last ? Rows{person(1)} : Rows{person(1), person(2)});
    c.typed = "q";
    c.remove_person(s.world, 0, 1);
    // Taking the last row hides the clipboard and leaves the typed text. With a row left the list
    // is refreshed at once, without an override, and the text is cleared.
    EXPECT_EQ(c.is_open, !last);
    EXPECT_FALSE(c.override_list);
    EXPECT_EQ(c.typed, last ? "q" : "");
  }
  EXPECT_DEATH(
      {
        c.raw_cache = std::make_shared<Raw>(20);
        c.remove_person(s.world, 0, 1);
      },
      "fewer than 32");
}

TEST_F(Clip, TheVisitCacheWithAndWithoutTheCorrection) {
  const Id lt = plan_fx::member(s.world, Class::Lieutenant, 0, "t1f_a", 1, 1);
  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    // A fresh copy for each round, so the lieutenant added below does not carry over into the
    // next.
    session::Session t = s;
    ClipUi u;
    u.visit_start(t, fix);
    EXPECT_EQ(static_cast<bool>(u.raw_cache), !fix);
    // A second start keeps the lists of the first.
    const Id later = plan_fx::member(t.world, Class::Lieutenant, 0, "t1f_a", 1, 1);
    u.visit_start(t, fix);
    if (!fix) {
      EXPECT_EQ((*u.raw_cache)[30], std::vector<Target>{Person{lt}});
    }
    Modes m = shape();
    m[0][3][1] = {person(lt)};
    u.open_lists(std::move(m), std::nullopt, 0);
    u.remove_person(t.world, 0, lt);
    EXPECT_TRUE(u.lists[0][3][1].empty());
    if (!fix) {
      EXPECT_TRUE((*u.raw_cache)[12].empty() && (*u.raw_cache)[30].empty());
      (*u.raw_cache)[31] = {Person{7}};
    }
    // The lieutenants' list is read again, no other.
    u.refresh_lieutenants(t);
    EXPECT_EQ(static_cast<bool>(u.raw_cache), !fix);
    if (!fix) {
      // The removal took the first lieutenant out of the lists but not out of the world, so
      // reading again brings him back beside the later one.
      EXPECT_EQ((*u.raw_cache)[30].size(), 2u);
      EXPECT_EQ((*u.raw_cache)[31], std::vector<Target>{Person{7}});
    }
    EXPECT_NE(later, lt);
  }
}

// Without the visit's cache the people pass answers first; a bribed
// civilian is found there, a dead one is not.
TEST_F(Clip, TabListsFromTheCacheOrThePeoplePasses) {
  const Id civ = s.world.add_object(Class::Civilian, world_fx::obj(Class::Civilian, 3000).data);
  EXPECT_EQ(c.tab_lists(s), (std::array<bool, 2>{false, false}));
  // The civilian is in the world from the start, but the pass finds him only once this list holds
  // him and his bribe bit is set.
  s.world.lists.rows[0].push_back(civ);
  auto* a = s.world.obj_mut(civ).data.actor();
  ASSERT_TRUE(a);
  a->bits_24.v[7] = 1;  // bribed by gang 0
  EXPECT_EQ(c.tab_lists(s), (std::array<bool, 2>{true, false}));
  s.world.dead.insert(civ);
  EXPECT_EQ(c.tab_lists(s), (std::array<bool, 2>{false, false}));
  s.world.dead = {};
  raw[8] = {Person{3}};
  raw[33] = {Person{3}};
  cache();
  // With the civilian out of the list again, both answers must come from the cached lists 8 and
  // 33.
  s.world.lists.rows[0].clear();
  EXPECT_EQ(c.tab_lists(s), (std::array<bool, 2>{true, true}));
}

TEST(ClipColours, WideColourMask) {
  session::Session s;
  for (std::uint8_t g = 0; g < 4; ++g) plan_fx::add_gang(s.world, g);
  s.world.gang_colours = {0, 5, 6, 7, 0, 0, 0, 0};
  // With four gangs the mask stays 0, although three of them have slots above 3.
  EXPECT_EQ(wide_colour_mask(s.world), 0);
  plan_fx::add_gang(s.world, 4);
  s.world.gang_colours = {0, 1, 6, 3, 2, 0, 0, 0};
  // The fifth gang turns the mask on. Gang 2 has the one slot above 3, slot 6, and the result is
  // bit 2.
  EXPECT_EQ(wide_colour_mask(s.world), 4);
  EXPECT_EQ(colour_slot(s.world, 2), 6);
}

TEST(ClipTemplates, ColourMasksFollowThePlayersSlot) {
  session::Session s;
  for (std::uint8_t g = 0; g < 4; ++g) plan_fx::add_gang(s.world, g);
  s.world.gang_colours = {2, 0, 1, 3, 0, 0, 0, 0};
  const auto t3 = card_template(s.world, 0, 3);
  ASSERT_TRUE(t3);
  EXPECT_EQ((*t3)[0], 0);
  // The colour lists take the bits 4, 8, 16 and 32 for slots 0 to 3, and the player's own is left
  // out. Gang 0 has slot 2, so 4 << 2 = 16 is missing.
  EXPECT_EQ((*t3)[4], 4 + 8 + 32 + 3);  // 165 without colour slot 2's bit
  EXPECT_EQ((*t3)[7], 14);
  const auto t15 = card_template(s.world, 1, 15);
  ASSERT_TRUE(t15);
  // Gang 1 has slot 0, so here the bit 4 is the missing one.
  EXPECT_EQ((*t15)[4], 8 + 16 + 32 + 0x40);  // 166, player's slot 0
  EXPECT_FALSE(card_template(s.world, 0, 23));
  EXPECT_FALSE(card_template(s.world, 0, 25));
  EXPECT_EQ((*card_template(s.world, 0, 24))[10], 255);
  EXPECT_EQ((*card_template(s.world, 0, 2))[9], 249);
  plan_fx::add_gang(s.world, 4);
  // The player's slot 5 has no bit among the four, so none is taken away: 4 + 8 + 16 + 32 = 60.
  s.world.gang_colours = {5, 0, 1, 3, 2, 0, 0, 0};
  EXPECT_EQ((*card_template(s.world, 0, 3))[4], 60 + 3);  // slot 5: all four colour lists
}

}  // namespace
}  // namespace game::organiser::orders
