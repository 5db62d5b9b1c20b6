/*
 * Drives the clipboard window's drawing, pointer, keys, typing and clicks over hand-made records,
 * so that each rectangle and colour can be predicted. Rows reach the window by two paths: show()
 * hands finished lists straight to open_lists, while put() or a direct write to `raw` followed by
 * fresh() fills the cache that the open button, the order picker and the job card build from.
 * draw() then leaves hit rectangles in o.buttons and pixels in the frame, and the tests read these
 * back through count, hit_of and ink_in. Raw lists have to be filled before fresh(), which copies
 * them.
 */
#include "game/organiser/base/orders/clipboard_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/orders/clip_fx.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "support/street_world.hpp"

namespace game::organiser::orders {
namespace {

using clipboard::ClipBtn;
using sim::orders::order_issue::Block;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;

using clip_fx::shape;
// Ids run upward from `from`, so people(3, 5) gives 5, 6 and 7. The text is "x" because that is
// the one glyph the fixture's font has; any other letter would leave no ink to read back.
Rows people(std::size_t n, Id from = 1) {
  Rows r;
  for (std::size_t i = 0; i < n; ++i) r.push_back(Item{"x", "x", Person{static_cast<Id>(from + i)}, false, 0});
  return r;
}

// Both screen sizes get the same record, so an expected position does not depend on which of the
// two the window chooses.
template <class R>
org_rec::Pair<R> twin(R r) {
  return {r, r};
}
// A strip at (10, y) of `n` cells 30 pixels apart, its pictures on sheet 0.
org_rec::Group strip(std::int32_t y, std::size_t n) {
  org_rec::Group g;
  // `n` is narrowed to a byte here while the offset lists below take it whole, so a strip must
  // stay under 256 cells for the two to agree.
  g.h800 = org_rec::GroupHead{10, y, 0, 0, 63, 20, 40, static_cast<std::uint8_t>(n), 0, 0, 0};
  g.h640 = g.h800;
  // Offsets are relative to the head: cell 2 lies 60 to the right of the strip's start. The
  // pictures are 20 wide, which leaves a gap of 10 between neighbours.
  for (std::size_t k = 0; k < n; ++k) g.l800.push_back({static_cast<std::int32_t>(30 * k), 0});
  g.l640 = g.l800;
  return g;
}
// Hand-made records: strips at the top, a sub strip of each tab with one
// cell per plain sub-list, rows of 150 x 16 from (100, 100) every 20 pixels
// in inks 10, 11 (hovered) and 12 (keyboard), the search box at (100, 350)
// in ink 13; pictures other than the strips' are on an empty sheet.
Recs hand_recs() {
  Recs r;
  r.board = twin(org_rec::SprRec{0, 0, 1, 0});
  r.board_over = r.board;
  r.mode_strip = strip(10, 2);
  for (std::size_t m = 0; m < 4; ++m) r.tab_strips[m] = strip(40, TAB_COUNTS[m]);
  // The strips are sized from the plain sub-lists (the false argument). In a wide world a tab can
  // therefore have more sub-lists than cells, which is the condition WideGangsSplitTheirCells
  // searches for. Mode 2 gets no sub strip at all.
  for (std::size_t t = 0; t < 8; ++t) r.sub_strips_0[t] = strip(70, subs_of(0, t, false).size());
  for (std::size_t t = 0; t < 7; ++t) {
    r.sub_strips_1[t] = strip(70, subs_of(1, t, false).size());
    r.sub_strips_3[t] = strip(70, subs_of(3, t, false).size());
  }
  r.close_btn = twin(org_rec::BtnRec{300, 10, 1, {0, 0, 0}, 0, 0, 0});
  r.up_btn = twin(org_rec::BtnRec{300, 80, 1, {0, 0, 0}, 0, 0, 0});
  r.down_btn = twin(org_rec::BtnRec{300, 320, 1, {0, 0, 0}, 0, 0, 0});
  r.search_box = twin(org_rec::TextRec{100, 350, 8, 120, 13, {}, 0, 0, 0, 0});
  // Eleven boxes are the most rows one draw can show, a limit the scroll tests count on. The last
  // one starts at y 300, above the down button at 320 and the search box at 350.
  for (std::size_t i = 0; i < 11; ++i)
    r.row_boxes[i] = twin(org_rec::TextRec{100, static_cast<std::int32_t>(100 + 20 * i), 150, 15, 10, {0, 11, 0}, 12,
                                           0, 0, 0});
  return r;
}

// The clipboard window over hand-made records, an organiser art whose
// colour i is 0x100000 + i with 20 x 10 strip pictures, and a font of one
// one-pixel glyph, 'x'; its world holds 140 hoods (objects 0 to 139).
struct Window : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  // The tests' own working copy. The window reads the clipboard's cache instead, so an edit here
  // has no effect until the next fresh().
  Raw raw = Raw(RAW_LISTS);
  Recs r = hand_recs();
  org_art::OrgArt oa;
  gfx::Art art;
  gfx::Frame f{800, 600};

  void SetUp() override {
    // People are named by object id, and the highest id the tests over this world use is 129, so
    // 140 objects cover them all.
    for (std::uint32_t i = 0; i < 140; ++i) s.world.objects.push(world_fx::obj(sim::world::object::Class::Hood, 2000 + i));
    // A pixel value gives away its colour index: 0x10000B is colour 11. No colour is 0, which lets
    // ink_in use 0 for "nothing drawn".
    for (std::size_t i = 0; i < oa.colours.size(); ++i) oa.colours[i] = 0x100000 + static_cast<std::uint32_t>(i);
    oa.sheets = {gfx::Sprites(64, formats::spr::Sprite{std::vector<std::uint8_t>(200, 1), 20, 10, 0, 0, 0, 0})};
    art.text_font.resize(256);
    art.text_font['x'] = formats::spr::Sprite{{1}, 1, 1, 0, 0, 0, 0};
  }
  ClipUi& c() { return o.orders.clip; }
  // The raw list behind sub-list p of tab t in mode m holds `rows`' targets.
  static std::vector<Target> targets(const Rows& rows) {
    std::vector<Target> out;
    for (const Item& i : rows) out.push_back(i.target);
    return out;
  }
  // Replaces the list's old content rather than adding to it. The index p counts within the plain
  // sub-lists of the tab.
  void put(std::uint8_t m, std::size_t t, std::size_t p, const Rows& rows) {
    auto& l = raw[subs_of(m, t, false)[p]];
    l.clear();
    for (const Item& i : rows) l.push_back(i.target);
  }
  // A fresh clipboard whose visit's cache holds `raw`.
  void fresh() {
    c() = ClipUi{};
    // The cache gets its own copy of `raw`, so what a test changes afterwards does not leak into a
    // visit already begun.
    c().raw_cache = std::make_shared<Raw>(raw);
  }
  // Skips the raw cache and the filtering done on opening. The ASSERT lines return from this
  // helper alone, so a test calling it carries on after such a failure.
  void show(std::uint8_t m, std::size_t t, std::size_t p, Rows rows, bool wide = false) {
    Modes x = shape(wide);
    x[m][t][p] = std::move(rows);
    c().open_lists(std::move(x), std::nullopt, m);
    ASSERT_TRUE(c().is_open);
    ASSERT_EQ(c().mode, m);
  }
  std::vector<Btn> draw(std::uint64_t now = 0) {
    // The old hits are dropped so that counts describe a single draw. The frame is not wiped, so a
    // test that reads ink after a second draw has to call f.clear() first.
    o.buttons.clear();
    o.button_masks.clear();
    clip_draw_with(o, f, art, oa, r, now);
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
  // Matches the button whatever its value, so all visible rows count under ClipBtn::Row; hit_of is
  // the one that also compares the value.
  static std::size_t count(const std::vector<Btn>& bs, ClipBtn b) {
    return static_cast<std::size_t>(std::count_if(bs.begin(), bs.end(), [&](const Btn& x) {
      return x.kind == Btn::Kind::Clip && x.a == static_cast<std::int64_t>(b);
    }));
  }
  const Hit* hit_of(ClipBtn b, std::int64_t v) const {
    // The first match in push order wins. The pointer leads into o.buttons and is stale after the
    // next draw(), which empties that list.
    for (const Hit& h : o.buttons)
      if (h.btn == Btn::sub(Btn::Kind::Clip, b, v)) return &h;
    return nullptr;
  }
  // The one colour drawn inside a hit rectangle, 0 for none.
  std::uint32_t ink_in(const Hit& h) const {
    // The rectangle is clipped to the frame, so a hit that sticks out at an edge cannot index
    // outside the pixels. The scan returns the first pixel that is not 0, going row by row from
    // the top.
    for (std::int32_t y = std::max(h.y, 0); y < std::min(h.y + h.h, f.height); ++y)
      for (std::int32_t x = std::max(h.x, 0); x < std::min(h.x + h.w, f.width); ++x)
        if (const std::uint32_t p = f.pixels[static_cast<std::size_t>(y) * 800 + x]) return p;
    return 0;
  }
};

TEST_F(Window, NothingWhileClosed) {
  EXPECT_TRUE(draw().empty());
}

TEST_F(Window, ScrollButtonsFollowTheRowsBelowAndAbove) {
  struct Case {
    std::size_t rows, scroll, up, down;
  };
  // The window shows 11 rows. 12 rows at scroll 0 leave one below, so Down appears; at scroll 11 a
  // single row is left and Up alone appears; 30 rows at scroll 11 leave 19, more than fit, so both
  // do.
  for (const Case& k : {Case{11, 0, 0, 0}, Case{12, 0, 0, 1}, Case{12, 11, 1, 0}, Case{30, 11, 1, 1}}) {
    show(0, 0, 0, people(k.rows));
    c().scroll = k.scroll;
    const std::vector<Btn> b = draw();
    EXPECT_EQ(count(b, ClipBtn::Up), k.up) << k.rows << " " << k.scroll;
    EXPECT_EQ(count(b, ClipBtn::Down), k.down) << k.rows << " " << k.scroll;
    // The inner min keeps the unsigned subtraction from wrapping should a case scroll past its
    // rows. For 12 rows at scroll 11 the result is 1, so drawing does not pull the scroll back to
    // fill the page.
    EXPECT_EQ(count(b, ClipBtn::Row), std::min<std::size_t>(k.rows - std::min(k.rows, k.scroll), 11));
    ASSERT_FALSE(b.empty());
    // The push order is fixed at both ends: the background comes first and the search box last,
    // whatever rows and scroll buttons lie between.
    EXPECT_EQ(b.front(), Btn::sub(Btn::Kind::Clip, ClipBtn::Bg));
    EXPECT_EQ(b.back(), Btn::sub(Btn::Kind::Clip, ClipBtn::Edit));
  }
}

TEST_F(Window, RowsCarryAbsoluteIndexesAndNeverOverlap) {
  show(0, 0, 0, people(20));
  c().scroll = 5;
  draw();
  std::optional<std::int32_t> bottom;
  // Scroll 5 plus 11 visible rows gives the indexes 5 to 15. The button's value is the index in
  // the whole list, not the place on screen, so a click needs no scroll added.
  for (std::int64_t a = 5; a < 16; ++a) {
    const Hit* h = hit_of(ClipBtn::Row, a);
    ASSERT_TRUE(h) << a;
    if (bottom) {
      EXPECT_GE(h->y, *bottom) << a;
    }
    bottom = h->y + h->h;
  }
  EXPECT_FALSE(hit_of(ClipBtn::Row, 4));
  EXPECT_FALSE(hit_of(ClipBtn::Row, 16));
}

TEST_F(Window, ModeAndSubStripsByMode) {
  struct Case {
    std::uint8_t mode;
    std::size_t tab, sub;
    bool modes, subs;
  };
  // Modes 0 and 1 offer the switch between them and a sub strip, mode 2 offers neither, and mode 3
  // has a sub strip but no switch. Tabs are drawn in all four.
  for (const Case& k : {Case{0, 0, 0, true, true}, Case{1, 0, 0, true, true}, Case{2, 0, 0, false, false},
                       Case{3, 0, 0, false, true}}) {
    show(k.mode, k.tab, k.sub, people(2));
    const std::vector<Btn> b = draw();
    EXPECT_EQ(count(b, ClipBtn::Mode) > 0, k.modes) << int{k.mode};
    EXPECT_EQ(count(b, ClipBtn::Sub) > 0, k.subs) << int{k.mode};
    EXPECT_GT(count(b, ClipBtn::Tab), 0u) << int{k.mode};
  }
  // An empty mode's button is dead; locked modes push none.
  show(0, 0, 0, people(2));
  EXPECT_EQ(count(draw(), ClipBtn::Mode), 1u);
  c().modes_locked = true;
  EXPECT_EQ(count(draw(), ClipBtn::Mode), 0u);
  Modes both = shape();
  both[0][0][0] = people(1);
  both[1][0][0] = people(1, 9);
  // modes_locked is still true from the step above, so finding two mode buttons next also shows
  // that opening new lists lifts the lock.
  c().open_lists(std::move(both), std::nullopt, 0);
  EXPECT_EQ(count(draw(), ClipBtn::Mode), 2u);
}

TEST_F(Window, WideGangsSplitTheirCells) {
  // The first mode-1 tab whose sub-lists outnumber its strip's cells in a
  // wide world, and a fanned cell of it.
  std::optional<std::pair<std::size_t, std::size_t>> at;
  for (std::size_t t = 0; t < 7 && !at; ++t)
    if (subs_of(1, t, true).size() > r.sub_strips(1)[t].l800.size())
      for (std::size_t k = 0; k < r.sub_strips(1)[t].l800.size() && !at; ++k)
        if (fan_sub_of_cell(1, t, k).first) at = std::pair{t, k};
  ASSERT_TRUE(at);
  const auto [t, k] = *at;
  const std::size_t ext = fan_sub_of_cell(1, t, k).second;
  // Sub-lists past the plain ones belong to colour slots from 4 up. With 6 plain sub-lists, for
  // example, ext 7 gives slot 7 - 6 + 4 = 5.
  const std::size_t slot = ext - subs_of(1, t, false).size() + 4;
  for (const bool wide : {false, true}) {
    Modes m = shape(true);
    m[1][t][0] = people(1);
    m[1][t][k] = people(1, 5);
    m[1][t][ext] = people(1, 9);
    c().open_lists(std::move(m), std::nullopt, 1);
    // Bit 0 of the mask stands for slot 4, so slot 5 sets 1 << 1 = 2. The lists are the wide ones
    // in both rounds; this mask alone decides whether the cell splits.
    c().wide_colours = wide ? static_cast<std::uint8_t>(1u << (slot - 4)) : 0;
    gfx::TipAreas tips;
    {
      // The inner block ends the collector's life right after this draw, before the texts are
      // examined.
      const org_rec::TipsOn on(f, tips);
      draw();
    }
    const std::vector<std::string>& texts = tips.texts;
    const Hit* left = hit_of(ClipBtn::Sub, static_cast<std::int64_t>(k));
    ASSERT_TRUE(left);
    if (!wide) {
      EXPECT_FALSE(hit_of(ClipBtn::Sub, static_cast<std::int64_t>(ext)));
      EXPECT_TRUE(texts.empty());
      continue;
    }
    const Hit* right = hit_of(ClipBtn::Sub, static_cast<std::int64_t>(ext));
    ASSERT_TRUE(right);
    // The 20-pixel cell is shared evenly: the left 10 pixels keep the plain sub-list and the right
    // 10 open the extra one. That the tip texts hold a single entry shows that just one half
    // brings a tip.
    EXPECT_EQ(left->w, 10);
    EXPECT_EQ(right->x, left->x + 10);
    EXPECT_EQ(right->w, 10);
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(COLOUR_NAMES[slot]) + " Gang Territory"}));
  }
  EXPECT_EQ(split_tip(0, 4), "Purple Gang");
  EXPECT_EQ(split_tip(1, 7), "White Gang Territory");
}

TEST_F(Window, RowInksHoverAndKeyboard) {
  Modes m = shape();
  m[0][0][0] = people(15);
  m[0][0][0][3].ink = 77;
  c().open_lists(std::move(m), std::nullopt, 0);
  c().scroll = 2;
  // `selected` counts from the top of the whole list while `hover` counts visible rows. At scroll
  // 2, selected 4 and hover 2 mean the same row, which sets the two inks against each other.
  c().selected = 4;  // absolute: visible row 2
  c().highlight = true;
  c().hover = 2;
  draw();
  const org_rec::TextRec& box = r.row_boxes[0].r800;
  // The hit is dereferenced unchecked, so this works only for rows now on screen, here 2 to 12.
  auto ink = [&](std::int64_t a) { return ink_in(*hit_of(ClipBtn::Row, a)); };
  EXPECT_EQ(ink(4), oa.colours[box.b12]);  // keyboard wins over hover on one row
  EXPECT_EQ(ink(3), 0x100000u + 77);       // the row's own ink
  EXPECT_EQ(ink(2), oa.colours[box.ink]);
  c().highlight = false;
  // Without this the keyboard ink of the first draw could remain under the hover ink.
  f.clear();
  draw();
  EXPECT_EQ(ink(4), oa.colours[box.b9[1]]);  // hover by the visible index
  // The pointer over visible row 1 (absolute 3) sets hover 1; off the rows, none.
  const Hit* h = hit_of(ClipBtn::Row, 3);
  clip_hover(o.orders, o.buttons, h->x, h->y);
  EXPECT_EQ(c().hover, std::optional<std::size_t>(1));
  clip_hover(o.orders, o.buttons, -50, -50);
  EXPECT_FALSE(c().hover);
  // The pointer is over a place where a row was drawn, yet a closed clipboard drops the hover
  // instead of keeping the old one.
  c().is_open = false;
  c().hover = 0;
  clip_hover(o.orders, o.buttons, h->x, h->y);
  EXPECT_FALSE(c().hover);
}

TEST_F(Window, SearchBoxCursorBlinks) {
  show(0, 0, 0, people(3));
  ASSERT_TRUE(c().typing);
  c().opened_ms = 1000;
  const std::uint32_t ink = oa.colours[r.search_box.r800.ink];
  // Nothing has been typed, so the cursor stands at the left edge of the box and a slice 2 pixels
  // wide is enough to find it. Clearing the frame removes the cursor of the previous time.
  auto lit = [&](std::uint64_t now) {
    f.clear();
    draw(now);
    const Hit* e = hit_of(ClipBtn::Edit, 0);
    return ink_in({e->x, e->y, 2, e->h, e->btn}) == ink;
  };
  // The blink counts from opened_ms: on for the first 500 ms, off for the next 500. Time 1499 is
  // 499 ms in and still lit, 1500 is dark, and 2000 begins a new round.
  EXPECT_TRUE(lit(1000));
  EXPECT_TRUE(lit(1499));
  EXPECT_FALSE(lit(1500));
  EXPECT_TRUE(lit(2000));
  EXPECT_TRUE(cursor_shown(0) && !cursor_shown(999) && cursor_shown(1000));
}

TEST_F(Window, KeysAreTheListKeysAndPickAtOnce) {
  show(1, 0, 0, {Item{"a", "a", Building{3, 4, 1}, false, 0}, Item{"b", "b", Building{6, 7, 1}, false, 0}});
  o.orders.card_open = true;
  o.orders.ord.kind = 0;  // a building pick
  // Key 13 is not taken and picks nothing, so it is left for the caller. Key 40 then picks the
  // second row in the same call, and 38 goes back to the first.
  EXPECT_FALSE(clip_key(o, s, 13));
  EXPECT_FALSE(o.orders.ord.target);
  EXPECT_TRUE(clip_key(o, s, 40));
  EXPECT_EQ(o.orders.ord.target, (std::optional<Target>(Building{6, 7, 1})));
  EXPECT_TRUE(clip_key(o, s, 38));
  EXPECT_EQ(o.orders.ord.target, (std::optional<Target>(Building{3, 4, 1})));
  c().is_open = false;
  EXPECT_FALSE(clip_key(o, s, 40));
}

TEST_F(Window, TypingNeedsTheOpenClipboardAndStopsAtTheLimit) {
  const ClipUi before = c();
  // False means the character was not consumed. The comparison with the saved copy covers the
  // whole clipboard state, not just the typed text.
  EXPECT_FALSE(clip_char(o.orders, o.faults, 'a', 5));
  EXPECT_EQ(c(), before);
  Rows r;
  for (const char* k : {"ab", "abc", "b"}) r.push_back(Item{k, k, Person{static_cast<Id>(r.size() + 1)}, false, 0});
  show(0, 0, 0, r);
  struct Case {
    std::string typed;
    std::size_t limit;
    std::string want;
  };
  // Characters beyond the limit are still consumed, since the call returns true, but they are not
  // kept. A limit of 0 lets one character in, so "ab" gives "a".
  for (const Case& k : {Case{"abcd", 3, "abc"}, Case{"ab", 0, "a"}, Case{"b", 24, "b"}}) {
    c().typed.clear();
    c().typing = true;
    for (const char ch : k.typed) EXPECT_TRUE(clip_char(o.orders, o.faults, static_cast<unsigned char>(ch), k.limit));
    EXPECT_EQ(c().typed, k.want) << k.typed << " " << k.limit;
  }
}

TEST_F(Window, OpenCloseAndRowClicks) {
  put(0, 0, 0, people(3));
  fresh();
  o.orders.marked = {{1, 1}};
  clip_click(o, s, ClipBtn::Open, 0);
  EXPECT_TRUE(c().is_open);
  EXPECT_TRUE(o.orders.clip_open);
  EXPECT_TRUE(o.orders.marked.empty());
  clip_click(o, s, ClipBtn::Row, 1);
  EXPECT_EQ(c().selected, 1u);
  // A row value below zero is ignored and the earlier selection stays.
  clip_click(o, s, ClipBtn::Row, -1);
  EXPECT_EQ(c().selected, 1u);
  clip_click(o, s, ClipBtn::Close, 0);
  EXPECT_FALSE(c().is_open);
  EXPECT_FALSE(o.orders.clip_open);
  // Closing the accountant's payroll tab keeps the open button dead.
  o.page = Page::Accountant;
  o.money.staff_tab = 2;
  clip_click(o, s, ClipBtn::Open, 0);
  clip_click(o, s, ClipBtn::Close, 0);
  // Closing on this tab also resets the tab itself, and open_blocked then makes the next click on
  // the open button do nothing.
  EXPECT_FALSE(o.money.staff_tab);
  EXPECT_TRUE(c().open_blocked);
  clip_click(o, s, ClipBtn::Open, 0);
  EXPECT_FALSE(c().is_open);
}

TEST_F(Window, PickerOpensOnBuildingAndPersonKindsOnly) {
  // The player's gang, a rival with a lieutenant and an official (the
  // person targets), a building with its body at (1, 1) (the building
  // target).
  s.world = test_support::tile_world(1, 1);
  const Id ours = plan_fx::add_gang(s.world, 0), rival = plan_fx::add_gang(s.world, 1);
  const Id lt1 = plan_fx::member(s.world, sim::world::object::Class::Lieutenant, rival, "t1f_a", 2, 2);
  const Id lt2 = plan_fx::member(s.world, sim::world::object::Class::Civilian, rival, "any", 3, 3);
  s.world.obj_mut(lt2).data.entity()->kind = 15;
  auto& tile = test_support::tile_at(s.world, 1, 1);
  tile.kind = 6;
  tile.a = tile.b = -1;
  tile.body = formats::save::city::body::Kind6{};
  EXPECT_NE(ours, rival);
  struct Case {
    std::uint8_t cls;
    bool rows, handled, open;
    std::uint8_t mode;
  };
  // Class 1 opens mode 1 and class 2 opens mode 0. Class 1 with no rows is handled without opening
  // and leaves the "no targets" message; classes 3 and 4 are not handled and leave the message
  // alone.
  const std::vector<Case> cases = {{1, true, true, true, 1}, {2, true, true, true, 0}, {1, false, true, false, 0},
                                   {3, true, false, false, 0}, {4, true, false, false, 0}};
  for (const Case& k : cases) {
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < ORDER_KINDS.size() && !row; ++i)
      if (sim::orders::order_issue::target_class(ORDER_KINDS[i].crime) == k.cls) row = i;
    ASSERT_TRUE(row) << int{k.cls};
    raw = Raw(RAW_LISTS);
    if (k.rows) raw[subs_of(k.mode, 0, false)[0]] = {Person{lt1}, Person{lt2}, Building{1, 1, 6}};
    // This resets the clipboard but not o.orders.clip_open, which the second case leaves true. The
    // third case expects false, so a pick that finds no targets has to clear that flag itself.
    fresh();
    o.orders.ord.kind = *row;
    o.orders.ord.message = "kept";
    EXPECT_EQ(clip_take_pick(o, s), k.handled) << int{k.cls};
    EXPECT_EQ(c().is_open, k.open) << int{k.cls};
    EXPECT_EQ(o.orders.clip_open, k.open) << int{k.cls};
    if (k.open) {
      EXPECT_EQ(c().mode, k.mode);
    }
    EXPECT_EQ(o.orders.ord.message, k.handled && !k.open ? std::string(NO_TARGETS) : "kept") << int{k.cls};
  }
}

TEST_F(Window, PickedRowsGoToTheirUsers) {
  struct Case {
    std::size_t kind;  // the form's row
    Target pick;
    bool taken;
  };
  // Row 0 picks buildings, row 11 people; blocks are never taken.
  const std::vector<Case> cases = {{0, Building{3, 4, 1}, true}, {0, Person{5}, false}, {0, Block{1, 1}, false},
                                   {11, Building{3, 4, 1}, false}};
  for (const Case& k : cases) {
    o.orders.ord = {};
    o.orders.ord.kind = k.kind;
    o.orders.ord.message = "old";
    o.orders.card_open = true;
    clip_pick(o, s, k.pick);
    EXPECT_EQ(o.orders.ord.target.has_value(), k.taken) << k.kind;
    // A pick that is taken clears the old message; one that is refused leaves it standing.
    EXPECT_EQ(o.orders.ord.message.empty(), k.taken) << k.kind;
  }
  // A viewed order or a closed panel takes nothing.
  o.orders.ord = {};
  // `viewed` is an optional index, so 0 means the first order is being viewed, not that none is.
  o.orders.ord.viewed = 0;
  clip_pick(o, s, Building{3, 4, 1});
  EXPECT_FALSE(o.orders.ord.target);
  o.orders.ord = {};
  o.orders.card_open = false;
  clip_pick(o, s, Building{3, 4, 1});
  EXPECT_FALSE(o.orders.ord.target);
  // The accountant's payroll tab takes a person for the officer card, else the audit card does.
  o.page = Page::Accountant;
  o.money.staff_tab = 2;
  o.money.audit_card = money::AuditCard{};
  clip_pick(o, s, Person{7});
  EXPECT_EQ(o.money.payroll, std::optional<std::uint32_t>(7));
  EXPECT_FALSE(o.money.audit_card->target);
  o.money.staff_tab = 1;
  o.money.audit_card->message = "refused";
  clip_pick(o, s, Person{8});
  EXPECT_EQ(o.money.audit_card->target, std::optional<std::uint32_t>(8));
  EXPECT_TRUE(o.money.audit_card->message.empty());
}

// The job card's opening: only a target-list card in use; the card's list
// (cut unless GU15) and target grid reach the
// clipboard's card builder, whose lists wait for the open button.
TEST_F(Window, OpensOnTheJobCardsList) {
  // Every list of modes 0, 2 and 3 holds the people of list 16 and
  // everyone of list 17, whose first ten the card offers unless GU15; every
  // list of mode 1 two buildings, one on the card's target grid.
  for (const std::uint8_t m : {0, 2, 3})
    for (std::size_t t = 0; t < TAB_COUNTS[m]; ++t)
      for (const std::uint32_t k : subs_of(m, t, false)) {
        for (Id i = 0; i < 10; ++i) raw[k].push_back(Person{i});
        for (Id i = 100; i < 130; ++i) raw[k].push_back(Person{i});
      }
  for (std::size_t t = 0; t < TAB_COUNTS[1]; ++t)
    for (const std::uint32_t k : subs_of(1, t, false)) raw[k] = {Building{1, 1, 1}, Building{2, 2, 1}};
  auto lists = std::make_shared<TargetLists>();
  for (Id i = 0; i < 30; ++i) lists->lists[17].push_back(100 + i);
  for (Id i = 0; i < 10; ++i) lists->lists[16].push_back(i);
  o.orders.targets = lists;
  plan_fx::add_gang(s.world, 0);
  OrdUi& u = o.orders.ord;

  EXPECT_FALSE(clip_open_card(o, s));  // no card
  CardSel card;
  card.list = 17;
  card.target_set = sim::plans::grid(5, 5);
  // One cell of the grid is set. Of the two buildings in the lists of mode 1, Building{1, 1, 1} is
  // therefore filtered out and Building{2, 2, 1} stays.
  sim::world::gset(card.target_set, 2, 2);
  u.job_card = card;
  fresh();
  EXPECT_FALSE(clip_open_card(o, s));  // not in use
  u.card_in_use = true;
  u.job_card->form = 0;
  EXPECT_FALSE(clip_open_card(o, s));  // the business form
  EXPECT_FALSE(c().pending || c().is_open);

  struct Case {
    bool fix, person_card;
    std::size_t n;
  };
  // List 17 has 30 people and list 16 has 10. Without the fix the card offers the first 10 of list
  // 17, ids 100 to 109; with it all 30, up to 129, hence the last id of 99 + n.
  for (const Case& k : {Case{false, false, 10}, Case{true, true, 30}}) {
    fresh();
    o.faults.set("GU15", k.fix);
    u.job_card->form = 1;
    u.job_card->person_card = k.person_card;
    u.card_crime = 15;
    EXPECT_TRUE(clip_open_card(o, s));
    std::size_t people_lists = 0;
    for (const std::uint8_t m : {0, 2, 3})
      for (const Tab& tab : c().lists[m])
        for (const Rows& rows : tab) {
          if (rows.empty()) continue;
          ++people_lists;
          ASSERT_EQ(rows.size(), k.n);
          // Ids 0 to 9 come first in the raw lists but are not in the card's list 17, so a front
          // of 100 shows that they were filtered out.
          EXPECT_EQ(std::get<Person>(rows.front().target).id, 100u);
          EXPECT_EQ(std::get<Person>(rows.back().target).id, 99 + k.n);
        }
    // The loop skips empty lists, so without this check it would pass even if the filter had
    // removed everybody.
    EXPECT_GT(people_lists, 0u);
    for (const Tab& tab : c().lists[1])
      for (const Rows& rows : tab)
        if (!rows.empty()) {
          EXPECT_EQ(targets(rows), (std::vector<Target>{Building{2, 2, 1}}));  // the card's grid
        }
    // The lists are ready but the window stays shut: `pending` holds them until the open button is
    // clicked.
    EXPECT_TRUE(c().pending);
    EXPECT_FALSE(c().is_open || o.orders.clip_open);
    clip_click(o, s, ClipBtn::Open, 0);
    EXPECT_TRUE(c().is_open);
  }
  // Called directly, as the card and the orders commands call it.
  fresh();
  orders::clip_open_card(o, s);
  EXPECT_TRUE(c().pending);
}

TEST(ClipOffer, RecruitListCutToTheOneBeforeUnlessFixed) {
  TargetLists l;
  for (Id i = 0; i < 30; ++i) l.lists[17].push_back(i);
  for (Id i = 0; i < 10; ++i) l.lists[16].push_back(i), l.lists[15].push_back(i);
  // The same 30 people under another number stay uncut, which shows that the cut depends on the
  // list's number and not on its content or length.
  l.lists[3] = l.lists[17];
  struct Case {
    std::size_t list;
    bool fix;
    std::size_t n;
  };
  for (const Case& k : {Case{17, false, 10}, Case{17, true, 30}, Case{3, false, 30}, Case{16, false, 10},
                       Case{25, false, 0}})
    EXPECT_EQ(card_offer(l, k.list, k.fix).size(), k.n) << k.list << " " << k.fix;
  // The cut takes the smaller of the two lengths: with 40 entries in list 16, list 17 keeps its 30
  // and is not padded.
  l.lists[16].resize(40);
  EXPECT_EQ(card_offer(l, 17, false).size(), 30u);
}

}  // namespace
}  // namespace game::organiser::orders
