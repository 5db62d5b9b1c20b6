#include "game/windows/legend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/window.hpp"
#include "game/loop/wins/legend.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "sim/world/world.hpp"
#include "windows_fx.hpp"

namespace {

namespace lg = game::windows::legend;
namespace city = formats::save::city;
using lg::Legend;
using lg::Variant;

// Glyphs 5 wide, 12 high (row height 14, field height 12); colours 0x1000 + index.
game::gfx::Art small_art() { return windows_fx::text_art(256, 5, 12, 0x1000u); }

formats::save::objects::chunks::Str8 str8(const std::string& s) {
  formats::save::objects::chunks::Str8 out;
  out.bytes.assign(s.begin(), s.end());
  out.bytes.push_back(0);
  return out;
}

void put16(std::array<std::uint8_t, 16>& t, std::size_t g, std::int32_t v) {
  t[2 * g] = std::uint8_t(v), t[2 * g + 1] = std::uint8_t(v >> 8);
}
void put32(std::array<std::uint8_t, 32>& t, std::size_t g, std::int32_t v) {
  for (std::size_t i = 0; i < 4; ++i) t[4 * g + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// Legal types Club, Bank, Bar and Lot (the vacant type); illegal types
// Ill00 to Ill14. One block: two empty lots, an illegal business of type 3
// the player's gang 0 does not know and one of type 4 it knows.
sim::world::World city_world(std::vector<std::string> legal = {"Club", "Bank", "Bar", "Lot"}) {
  sim::world::World w;
  auto& e = w.game.economy;
  e.business_types = std::uint32_t(legal.size());
  for (const auto& n : legal) {
    formats::save::economy::Business b;
    b.name = str8(n);
    e.businesses.push_back(b);
  }
  for (std::size_t i = 0; i < e.illegal.size(); ++i)
    e.illegal[i].name = str8("Ill" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  e.group_starts[1] = 3;
  if (e.businesses.size() > 1) e.businesses[0].held = 64 * 5, e.businesses[1].held = 130;
  w.game.city.width = w.game.city.height = 1;
  std::vector<city::Block> blocks(1);
  auto& tiles = blocks[0].tiles;
  tiles[0].kind = tiles[1].kind = 1;
  city::body::Kind2 unknown, known;
  unknown.k2.business = 3;
  known.k2.business = 4;
  known.building.bits_28 = 1;
  tiles[2].kind = tiles[3].kind = 2;
  tiles[2].body = unknown;
  tiles[3].body = known;
  w.game.city.blocks = city::Blocks::from(std::move(blocks));
  w.gang_slots.resize(1);
  w.gang_slots[0].tiles.tiles_1fc = {{3, 0}, {2, 0}, {9, 9}};
  w.player_gang = 0;
  return w;
}

// Gang 0 owns 2 clubs (controlling 1) and 1 bank (controlling it).
void holdings(sim::world::World& w, std::int32_t club_ctrl = 1, std::int32_t bank_ctrl = 1) {
  auto& e = w.game.economy;
  put16(e.businesses[0].gangs_39.v, 0, 2), put16(e.businesses[0].gangs_31.v, 0, club_ctrl);
  put16(e.businesses[1].gangs_39.v, 0, 1), put16(e.businesses[1].gangs_31.v, 0, bank_ctrl);
  put32(e.gangs_54.v, 0, 3), put32(e.gangs_44.v, 0, club_ctrl + bank_ctrl);
}

std::vector<std::string> names_of(const sim::world::World& w, const Legend& l) {
  std::vector<std::string> out;
  for (auto t : l.listed) out.push_back(lg::type_name(w, t));
  return out;
}

std::string row(const std::string& name, std::int32_t n) { return name + std::string(10, '\x01') + std::to_string(n); }

TEST(Legend, TextRoutines) {
  EXPECT_LT(lg::strcmpi("bank", "BAR"), 0);
  EXPECT_EQ(lg::strcmpi("Bar", "bAR"), 0);
  EXPECT_LT(lg::strcmpi("Ba", "bar"), 0);  // a prefix first
  EXPECT_LT(lg::strcmpi("[", "A"), 0);     // 'A' folds to 'a', above '['
  EXPECT_GT(lg::strcmpi("\xe9", "\xc9"), 0);  // only A to Z fold
  EXPECT_EQ(lg::latin1("Caf\xc3\xa9"), "Caf\xe9");
  EXPECT_EQ(lg::text_of("Caf\xe9"), "Caf\xc3\xa9");
  const auto art = small_art();
  EXPECT_EQ(lg::offsets("Ba r", art), (std::vector<std::int32_t>{0, 6, 12, 16, 22}));
  EXPECT_EQ(lg::offsets("", art), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(Legend::edit_w(art), 130);
}

TEST(Legend, TypesListEveryTypeWithWhatThePlayerKnows) {
  const auto art = small_art();
  const auto w = city_world();
  const Legend l = Legend::open(art, {}, w, Variant::Types, 0, 800, 600);
  EXPECT_EQ(l.gang, 255);
  ASSERT_EQ(l.listed.size(), 19u);  // every type, zero counts too
  const auto names = names_of(w, l);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
            (std::vector<std::string>{"Bank", "Bar", "Club", "Ill00", "Ill01"}));
  EXPECT_EQ(l.counts[0], 5);  // lots held, whole 64ths
  EXPECT_EQ(l.counts[1], 2);
  EXPECT_EQ(l.counts[2], 0);
  EXPECT_EQ(l.counts[3], 3);      // two lots and the unknown illegal business
  EXPECT_EQ(l.counts[4 + 3], 0);  // the unknown one stays out of its type
  EXPECT_EQ(l.counts[4 + 4], 1);  // the known one, off-map places skipped
  EXPECT_EQ(l.list.rows[0], row("Bank", 2));
  EXPECT_EQ(l.list.shown, 6u);
  // Width: the widest row (160 + 6 + 4) and the arrows, raised to a multiple of 4.
  EXPECT_EQ(l.geom.w, 188);
  EXPECT_EQ(l.geom.w % 4, 0);
  EXPECT_EQ(l.geom.h, 29 + 14 * 6);
  EXPECT_EQ((std::pair{l.geom.x, l.geom.y}), (std::pair{400, 70}));
  // With no player's gang an illegal business is always a vacant tile and no illegal one is known.
  auto none = city_world();
  none.player_gang = 8;
  const Legend n = Legend::open(art, {}, none, Variant::Types, 0, 800, 600);
  EXPECT_EQ(n.counts[3], 4);
  EXPECT_EQ(n.counts[4 + 4], 0);
}

TEST(Legend, ControlledRowsFollowTheMode) {
  const auto art = small_art();
  auto w = city_world();
  // Nothing owned: the single row is the empty text, and no type is selected.
  Legend empty = Legend::open(art, {}, w, Variant::Controlled, 0, 800, 600);
  EXPECT_TRUE(empty.listed.empty());
  EXPECT_EQ(empty.list.rows, (std::vector<std::string>{std::string(lg::none_text())}));
  EXPECT_FALSE(empty.selected_type());
  EXPECT_EQ(empty.geom.h, 53 + 14);  // the fallback strip
  holdings(w);
  Legend l = Legend::open(art, {}, w, Variant::Controlled, 0, 800, 600);
  EXPECT_EQ(l.list.rows, (std::vector<std::string>{row("Bank", 1), row("Club", 2)}));
  l.update(art, {}, w);
  EXPECT_EQ(l.modes, (std::array<std::uint8_t, 3>{1, 0, 0}));
  // Mode 1 (controlled) from its button in the strip, then mode 2 (owned - controlled).
  EXPECT_EQ(l.press(art, {}, w, 400 + 4 + 24 + 5, 70 + 21 + 5, 0), lg::TAKEN);
  EXPECT_EQ(l.modes, (std::array<std::uint8_t, 3>{0, 1, 0}));
  EXPECT_EQ(l.list.rows, (std::vector<std::string>{row("Bank", 1), row("Club", 1)}));
  l.press(art, {}, w, 400 + 4 + 48 + 5, 70 + 21 + 5, 0);
  EXPECT_EQ(l.list.rows, (std::vector<std::string>{row("Club", 1)}));
  EXPECT_EQ(l.mode(), 2);
  // The gang's controlled total drops to 0 in mode 1: mode 0 takes over and
  // button 1 is disabled in the same update.
  l.press(art, {}, w, 400 + 4 + 24 + 5, 70 + 21 + 5, 0);
  holdings(w, 0, 0);
  l.update(art, {}, w);
  EXPECT_EQ(l.modes, (std::array<std::uint8_t, 3>{1, 2, 0}));
  EXPECT_EQ(l.list.rows, (std::vector<std::string>{row("Bank", 1), row("Club", 2)}));
  // The disabled button reports 11: no tooltip, and its press changes nothing.
  EXPECT_EQ(l.zone(art, {}, 433, 96), 11u);
  EXPECT_FALSE(l.tooltip(art, 433, 96));
  EXPECT_EQ(l.tooltip(art, 457, 96), (lg::Tip{83, 404 + 48, 70 + 21 + 24 + 15}));
  l.press(art, {}, w, 433, 96, 0);
  EXPECT_EQ(l.modes, (std::array<std::uint8_t, 3>{1, 2, 0}));
  // Owned equal to controlled disables mode 2 and hands its selection to mode 0.
  holdings(w, 2, 1);
  l.update(art, {}, w);
  EXPECT_EQ(l.modes, (std::array<std::uint8_t, 3>{1, 0, 2}));
}

// With a 21-pixel title bar and a 96 x 24 strip sprite the strip fills
// y + 21 to y + 44; the search box starts right under it at y + 45 and the
// list 20 pixels lower, both in the hit test and in the picture.
TEST(Legend, ControlledSearchBoxSitsUnderTheStrip) {
  auto art = small_art();
  art.sprites.assign(8, windows_fx::solid(4, 4, 9));
  art.sprites[2] = windows_fx::solid(40, 21, 9);
  art.window_icons.assign(78, windows_fx::solid(24, 24, 30));
  art.window_icons[7] = windows_fx::solid(96, 24, 31);
  art.window_icons[8] = windows_fx::solid(32, 24, 32);
  auto w = city_world();
  holdings(w);
  Legend l = Legend::open(art, {}, w, Variant::Controlled, 0, 800, 600);
  l.update(art, {}, w);
  ASSERT_EQ(l.list_top(art), 21 + 24 + 20);
  EXPECT_EQ(l.geom.h, 24 + 29 + 2 * 14);
  struct Case {
    std::int32_t dx, dy;
    std::uint32_t part;
  } cases[] = {{10, 22, 100}, {30, 44, 101}, {55, 44, 102}, {10, 45, lg::SEARCH}, {130, 62, lg::SEARCH},
               {10, 63, 9},   {10, 65, lg::LIST + 9}};
  for (const auto& c : cases) EXPECT_EQ(l.zone(art, {}, 400 + c.dx, 70 + c.dy), c.part) << c.dx << "," << c.dy;
  game::gfx::Frame f(800, 600);
  l.draw(f, art, {}, 0);
  auto at = [&](int dx, int dy) { return f.pixels[std::size_t(70 + dy) * 800 + std::size_t(400 + dx)]; };
  EXPECT_EQ(at(10, 21), 0x1000u + 30);  // the selected mode's sprite over the strip
  EXPECT_EQ(at(60, 44), 0x1000u + 31);  // the strip's last row
  EXPECT_EQ(at(110, 30), 0x1000u + 32);  // the filler right of it
  EXPECT_EQ(at(10, 45), 0x1000u + 168);  // the search box's top
  EXPECT_EQ(at(10, 50), 0x1000u + 251);
  EXPECT_EQ(at(10, 64), 0x1000u + 240);  // the background between box and list
  EXPECT_EQ(at(10, 65), 0x1000u + 168);  // the list's box
}

// A focused Types legend, the keys typed one by one.
Legend typed(const sim::world::World& w, const std::string& keys) {
  Legend l = Legend::open(small_art(), {}, w, Variant::Types, 0, 800, 600);
  l.focus = true;
  for (unsigned char c : keys) l.key(w, c, 0);
  return l;
}

TEST(Legend, TypingCapitalisesWordsAndKeepsTheAllowedBytes) {
  const auto w = city_world();
  struct Case {
    std::string keys, text;
    std::size_t caret;
  } cases[] = {
      {"bar", "Bar", 3},
      {"night club", "Night Club", 10},
      {"BaX", "Bax", 3},
      {"b@r", "Br", 2},                 // '@' is dropped
      {"\xe9t\xc9", "\xc9t\xe9", 3},    // Latin-1 letters too
      {"ab\x08\x08x", "X", 1},          // backspaces
      {"abc\x83\x83\x89", "Ac", 1},     // left twice, delete
      {"abc\x80z\x85q", "ZAbcq", 5},    // home, end
      {"ab\x84\x84\x83y", "Ayb", 2},    // right stops at the end
      {std::string(30, 'a'), "A" + std::string(25, 'a'), 26},
  };
  for (const auto& c : cases) {
    const Legend l = typed(w, c.keys);
    EXPECT_EQ(l.typed, c.text) << c.keys;
    EXPECT_EQ(l.caret, c.caret) << c.keys;
  }
  // Enter ends the focus; keys without focus do nothing.
  Legend l = typed(w, "b\r");
  EXPECT_FALSE(l.focus);
  l.key(w, 'a', 5);
  EXPECT_EQ(l.typed, "B");
}

TEST(Legend, TypedSearchBisectsOverTheRows) {
  const auto w = city_world();
  struct Case {
    std::string keys, picked;
  } cases[] = {{"ba", "Bank"}, {"bar", "Bar"}, {"c", "Club"}, {"ill1", "Ill10"}, {"ill14  ", "Ill14"}};
  for (const auto& c : cases) {
    const Legend l = typed(w, c.keys);
    ASSERT_TRUE(l.selected_type()) << c.keys;
    EXPECT_EQ(lg::type_name(w, *l.selected_type()), c.picked) << c.keys;
    EXPECT_EQ(l.list.top, std::min<std::size_t>(l.list.selected, l.listed.size() - 6)) << c.keys;
  }
  // No match changes nothing; a refused character runs no search.
  Legend l = typed(w, "bar");
  l.key(w, 'z', 0);
  EXPECT_EQ(lg::type_name(w, *l.selected_type()), "Bar");
  l.list.selected = 0;
  l.key(w, '@', 0);
  EXPECT_EQ(l.list.selected, 0u);
  // A 27th character is refused but the search runs.
  Legend full = typed(w, "Bar" + std::string(23, ' '));
  full.list.selected = 0;
  full.key(w, 'x', 0);
  EXPECT_EQ(full.typed.size(), 26u);
  EXPECT_EQ(lg::type_name(w, *full.selected_type()), "Bar");
}

TEST(Legend, SearchComparesBytesOverRowsFoldedOnlyAToZ) {
  // Sorted folding case: "bar", "Bar" keep their order; bytes compare
  // exactly, so "Bar" is found only where the bisection lands on it.
  const auto w = city_world({"bar", "Bar", "BAR", "Lot"});
  const Legend l = Legend::open(small_art(), {}, w, Variant::Types, 0, 800, 600);
  const auto names = names_of(w, l);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"bar", "Bar", "BAR", "Ill00"}));
  struct Case {
    std::string text;
    std::optional<std::string> picked;
  } cases[] = {{"Bar", "Bar"}, {"BAR", std::nullopt}, {"bar", std::nullopt}, {"Ill", "Ill00"}};
  for (const auto& c : cases) {
    Legend t = l;
    t.list.selected = 5;
    t.find_typed(w, c.text);
    if (c.picked) EXPECT_EQ(lg::type_name(w, *t.selected_type()), *c.picked) << c.text;
    else EXPECT_EQ(t.list.selected, 5u) << c.text;
  }
}

TEST(Legend, SearchBoxPressPlacesTheCaret) {
  const auto art = small_art();
  const auto w = city_world();
  // The field starts at x 407 (window 400, border 4, box 3); "Bar" has offsets 0, 6, 12, 18.
  struct Case {
    std::string text;
    std::int32_t px;
    std::size_t caret;
  } cases[] = {{"Bar", 407, 0}, {"Bar", 404, 0}, {"Bar", 414, 2}, {"Bar", 413, 1}, {"Bar", 530, 3},
               {"", 450, 0},    {std::string(26, 'a'), 539, 22}, {std::string(26, ' '), 539, 26}};
  for (const auto& c : cases) {
    Legend l = Legend::open(art, {}, w, Variant::Types, 0, 800, 600);
    l.typed = c.text;
    EXPECT_EQ(l.zone(art, {}, c.px, 95), lg::SEARCH) << c.px;
    EXPECT_EQ(l.press(art, {}, w, c.px, 95, 77), lg::TAKEN) << c.px;
    EXPECT_EQ(l.caret, c.caret) << c.text << " " << c.px;
    EXPECT_TRUE(l.focus);
    EXPECT_EQ(l.caret_time, 77u);
  }
}

TEST(Legend, PressesAndZones) {
  const auto art = small_art();
  const auto w = city_world();
  Legend l = Legend::open(art, {}, w, Variant::Types, 0, 800, 600);
  // The list box starts at (404, 111); closed it is one row high.
  EXPECT_EQ(l.zone(art, {}, 410, 115), lg::LIST + 9);
  EXPECT_EQ(l.zone(art, {}, 404 + 3 + 170 + 2, 115), lg::LIST + 403);
  EXPECT_EQ(l.zone(art, {}, 440, 80), 402u);
  EXPECT_EQ(l.zone(art, {}, 410, 300), std::nullopt);
  EXPECT_EQ(l.press(art, {}, w, 410, 115, 0), lg::TAKEN);  // opens the list
  EXPECT_TRUE(l.list.open);
  EXPECT_EQ(l.zone(art, {}, 410, 111 + 6 * 14 + 5), lg::LIST + 9);
  EXPECT_EQ(l.press(art, {}, w, 440, 80, 0), lg::NOT_TAKEN);  // the title bar closes it
  EXPECT_FALSE(l.list.open);
  l.press(art, {}, w, 410, 115, 0);
  EXPECT_EQ(l.press(art, {}, w, 410, 114 + 2 * 14 + 1, 0), lg::TAKEN);  // picks row 2
  EXPECT_EQ(l.list.selected, 2u);
  EXPECT_EQ(lg::type_name(w, *l.selected_type()), "Club");
  l.press(art, {}, w, 410, 115, 0);
  EXPECT_EQ(l.press(art, {}, w, 10, 10, 0), lg::NOT_TAKEN);  // outside: closes
  EXPECT_FALSE(l.list.open);
  EXPECT_EQ(l.list.top, 2u);
  EXPECT_EQ(l.zone(art, {}, 400 + l.geom.w + 2, 150), 6u);
  EXPECT_EQ(l.press(art, {}, w, 400 + l.geom.w + 2, 150, 0), lg::TAKEN);  // the right edge: swallowed
  EXPECT_EQ(l.zone(art, {}, 400 + 10, 75), 400u);
  EXPECT_EQ(l.press(art, {}, w, 410, 75, 0), lg::CLOSE);
}

TEST(Legend, CaretBlinksAndTheSearchTextIsDrawn) {
  const auto art = small_art();
  const auto w = city_world();
  Legend l = typed(w, "b");
  l.caret_time = 1000;
  auto at = [](const game::gfx::Frame& f, int x, int y) { return f.pixels[std::size_t(y) * 800 + std::size_t(x)]; };
  struct Case {
    std::uint64_t now;
    bool shown;
  } cases[] = {{1000, true}, {1499, true}, {1500, false}, {1999, false}, {2000, true}, {500, true}};
  for (const auto& c : cases) {
    game::gfx::Frame f(800, 600);
    l.draw(f, art, {}, c.now);
    // The caret after "B" stands at the box's x + 6 + 1, two pixels wide.
    EXPECT_EQ(at(f, 404 + 6 + 2, 100), c.shown ? 0x1000u + 136 : 0x1000u + 251) << c.now;
    EXPECT_EQ(at(f, 407, 100), 0x1000u + 136);  // the B's glyph
    EXPECT_EQ(at(f, 405, 100), 0x1000u + 168);  // the box
    EXPECT_EQ(at(f, 407 + 20, 100), 0x1000u + 251);
    EXPECT_EQ(at(f, 450, 150), 0x1000u + 240);
  }
}

TEST(Legend, SummaryLine) {
  const auto art = small_art();
  auto w = city_world();
  Legend l = typed(w, "ba");
  EXPECT_EQ(l.summary(w),
            "legend Types gang 255: frame 400,70 client 188x113, 19 rows, list collapsed (top 0, shown 6, sel 0), "
            "selected type 1 \"Bank\", mode 0, modes [1, 0, 0], edit \"Ba\" (focus)");
  holdings(w);
  const Legend c = Legend::open(art, {}, w, Variant::Controlled, 0, 800, 600);
  EXPECT_EQ(c.summary(w),
            "legend Controlled gang 0: frame 400,70 client 188x81, 2 rows, list collapsed (top 0, shown 2, sel 0), "
            "selected type 1 \"Bank\", mode 0, modes [1, 0, 0], edit \"\"");
}

TEST(Legend, SyncOpensReplacesAndDrops) {
  const auto art = small_art();
  game::session::Session s;
  s.world = city_world();
  holdings(s.world);
  std::optional<Legend> slot;
  std::optional<std::uint32_t> pending = 0;  // Club
  // The plan not shown: nothing opens and the request waits.
  EXPECT_FALSE(lg::sync(slot, art, {}, s, 0x20, false, 800, 600, pending));
  EXPECT_FALSE(slot);
  EXPECT_TRUE(pending);
  EXPECT_TRUE(lg::sync(slot, art, {}, s, 0x120, true, 800, 600, pending));
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->variant, Variant::Controlled);  // 0x20 wins
  EXPECT_EQ(slot->selected_type(), 0u);
  EXPECT_EQ(slot->list.selected, 1u);
  EXPECT_FALSE(pending);
  EXPECT_EQ(s.plan_switches.filter, 0);
  EXPECT_EQ(game::views::plan::mode(s.plan_switches), 0);
  // The same variant stays open with its state; a new request waits.
  slot->typed = "x";
  pending = 0;
  EXPECT_FALSE(lg::sync(slot, art, {}, s, 0x20, true, 800, 600, pending));
  EXPECT_EQ(slot->typed, "x");
  EXPECT_TRUE(pending);
  // Another variant replaces it and takes the request.
  EXPECT_TRUE(lg::sync(slot, art, {}, s, 0x100, true, 800, 600, pending));
  EXPECT_EQ(slot->variant, Variant::Types);
  EXPECT_EQ(slot->typed, "");
  EXPECT_EQ(slot->selected_type(), 0u);
  EXPECT_EQ(slot->list.top, 2u);  // row 2 (Club) scrolled as far as the rows allow
  // No variant wanted: dropped, and the request cleared.
  pending = 1;
  EXPECT_FALSE(lg::sync(slot, art, {}, s, 0, true, 800, 600, pending));
  EXPECT_FALSE(slot);
  EXPECT_FALSE(pending);
}

TEST(Legend, TheLoopsWindowKeepsTheLegendOfThePlan) {
  const auto art = small_art();
  game::loop::WindowStack st;
  std::optional<std::uint32_t> pending;
  game::session::Session s;
  s.world = city_world();
  using game::loop::Win;
  EXPECT_TRUE(game::loop::wins::sync_legend(st, s, art, 0x100, true, 800, 600, pending));
  EXPECT_FALSE(game::loop::wins::sync_legend(st, s, art, 0x100, true, 800, 600, pending));
  ASSERT_EQ(st.count(Win::Legend), 1);
  EXPECT_EQ(st.place(Win::Legend, 0), (game::loop::popups::Place{400, 70, 188, 113}));
  EXPECT_EQ(st.zone(Win::Legend, 0, 410, 115), std::int32_t(lg::LIST + 9));
  game::loop::wins::LegendWin& w = *game::loop::wins::legend(st);
  EXPECT_TRUE(w.types());
  EXPECT_FALSE(game::loop::wins::legend_focused(st));
  EXPECT_FALSE(w.key(s, 'x'));  // no focus: not taken
  EXPECT_EQ(w.press(s, art, 410, 95), (game::loop::WinPress{.taken = true, .answer = lg::TAKEN}));  // the search box
  EXPECT_TRUE(game::loop::wins::legend_focused(st));
  EXPECT_TRUE(w.key(s, 'c'));
  for (char c : std::string("lub")) w.type(s, std::uint32_t(c), 0);
  EXPECT_EQ(w.selected_type(), 0);
  EXPECT_EQ(w.mode(), 0);
  EXPECT_NE(w.summary(s).find("edit \"Club\" (focus)"), std::string::npos);
  st.held(0, 200);
  w.release(s, 0, 200);
  game::loop::WinGeom g = *st.geom(Win::Legend, 0);
  g.rect.x = 100;
  st.set_geom(Win::Legend, 0, g, false);
  EXPECT_EQ(st.place(Win::Legend, 0)->x, 100);
  EXPECT_EQ(w.press(s, art, 110, 75), (game::loop::WinPress{.taken = true, .close = true, .answer = lg::CLOSE}));
  // The controlled blocks' legend replaces it in the same window; none wanted closes it.
  EXPECT_TRUE(game::loop::wins::sync_legend(st, s, art, 0x20, true, 800, 600, pending));
  ASSERT_EQ(st.count(Win::Legend), 1);
  EXPECT_FALSE(game::loop::wins::legend(st)->types());
  EXPECT_FALSE(game::loop::wins::sync_legend(st, s, art, 0x20, false, 800, 600, pending));
  EXPECT_EQ(st.count(Win::Legend), 0);
}

// The stack's hover moves the open list's highlight; the window's tooltip
// answers the counting mode buttons.
TEST(Legend, TheLoopsWindowHoversTheListAndAnswersTooltips) {
  const auto art = small_art();
  game::loop::WindowStack st;
  std::optional<std::uint32_t> pending;
  game::session::Session s;
  s.world = city_world();
  holdings(s.world);
  using game::loop::Win;
  st.hover(410, 150);  // no legend: nothing
  ASSERT_TRUE(game::loop::wins::sync_legend(st, s, art, 0x100, true, 800, 600, pending));
  game::loop::Window* w = st.top(Win::Legend);
  ASSERT_TRUE(w->press(s, art, 410, 115).taken);  // opens the list
  game::gfx::Frame f(800, 600);
  // The top of the rows drawn in the highlight colour.
  auto hovered_top = [&] {
    f.clear();
    st.draw(Win::Legend, f, art, s);
    for (std::int32_t y = 112; y < 230; ++y)
      for (std::int32_t x = 406; x < 560; ++x)
        if (f.pixels[std::size_t(y) * 800 + std::size_t(x)] == 0x1000u + 251) return y;
    return -1;
  };
  const std::int32_t first = hovered_top();
  ASSERT_GE(first, 112);
  st.hover(410, 111 + 3 + 2 * 14 + 1);
  EXPECT_EQ(hovered_top(), first + 2 * 14);
  st.hover(10, 10);  // the highlight stays when the pointer leaves
  EXPECT_EQ(hovered_top(), first + 2 * 14);
  st.hover(410, 111 + 3 + 1);
  EXPECT_EQ(hovered_top(), first);
  EXPECT_EQ(w->tooltip(409, 96), std::nullopt);  // the types legend has no strip

  ASSERT_TRUE(game::loop::wins::sync_legend(st, s, art, 0x20, true, 800, 600, pending));
  w = st.top(Win::Legend);
  EXPECT_EQ(w->tooltip(404 + 5, 96), (game::loop::Tip{81, std::nullopt, 404, 70 + 21 + 24 + 15}));
  EXPECT_EQ(w->tooltip(404 + 48 + 5, 96), (game::loop::Tip{83, std::nullopt, 404 + 48, 70 + 21 + 24 + 15}));
  EXPECT_EQ(w->tooltip(440, 80), std::nullopt);  // the title bar
}

}  // namespace
