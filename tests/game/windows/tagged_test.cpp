#include "game/windows/tagged.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/window.hpp"
#include "game/loop/wins/tagged.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "windows_fx.hpp"

namespace {

namespace tg = game::windows::tagged;
using plan_fx::Class;
using plan_fx::ObjId;
using tg::Tagged;

// Glyphs 5 wide and 12 high: rows 14 high; no sheets, so 12 x 12 arrows
// and 40 x 16 buttons.
game::gfx::Art small_art() { return windows_fx::text_art(256, 5, 12, 0x1000u); }

void order(sim::world::World& w, ObjId id, std::int16_t word) {
  auto* p = w.obj_mut(id).data.part<formats::save::objects::person::Person>();
  ASSERT_TRUE(p);
  p->route.emplace();
  p->route->head.g_79d59c = word;
}

void no_order(sim::world::World& w, ObjId id) {
  w.obj_mut(id).data.part<formats::save::objects::person::Person>()->route.reset();
}

// The player's gang with an accountant A (with an order), a lawyer B
// (without), a lieutenant L with hoods H1 (with) and H2 (without), and his
// squad leader S with hood H3 (with).
struct City {
  sim::world::World w;
  ObjId g = 0, a = 0, b = 0, lt = 0, h1 = 0, h2 = 0, s = 0, h3 = 0;
  City() {
    g = plan_fx::add_gang(w, 0);
    a = plan_fx::member(w, Class::Accountant, g, "t1a", 0, 0);
    b = plan_fx::member(w, Class::Lawyer, g, "t1b", 0, 0);
    lt = plan_fx::member(w, Class::Lieutenant, g, "t1f_a", 0, 0);
    h1 = plan_fx::member(w, Class::Hood, lt, "hoods", 0, 0);
    h2 = plan_fx::member(w, Class::Hood, lt, "hoods", 0, 0);
    s = plan_fx::member(w, Class::Gangster, lt, "type1c", 0, 0);
    h3 = plan_fx::member(w, Class::Hood, s, "hoods", 0, 0);
    for (ObjId id : {a, lt, h1, s, h3}) order(w, id, std::int16_t(id));
    auto* hood = w.obj_mut(lt).data.part<formats::save::objects::person::Hood>();
    hood->weapon = 1;
    hood->base.flags = 0x40;
  }
};

std::vector<ObjId> ids(const Tagged& t) { return {t.rows.ids.begin(), t.rows.ids.end()}; }

TEST(TaggedList, RowsOfBothViews) {
  const auto art = small_art();
  City c;
  auto t = Tagged::open(art, c.w);
  ASSERT_TRUE(t);
  EXPECT_EQ((std::pair{t->x, t->y}), (std::pair{400, 70}));
  EXPECT_EQ(t->view, tg::NAME_VIEW);
  EXPECT_EQ(ids(*t), (std::vector<ObjId>{c.a, c.lt, c.h1, c.s, c.h3}));
  EXPECT_EQ(t->rows.others, (std::vector<std::uint32_t>{c.b, c.h2}));
  EXPECT_EQ(t->rows.words[1], std::int16_t(c.lt));
  // Labels: the member's list mark, the lieutenant's weapon and gang marks
  // after a space, a hood indented.
  const std::string cols = tg::name_cols(c.w, c.a, false);
  EXPECT_EQ(cols.substr(cols.size() - 10), std::string(10, '\x01'));
  EXPECT_EQ(t->rows.labels[0], cols + " \x15");
  EXPECT_EQ(t->rows.labels[1], tg::name_cols(c.w, c.lt, false) + " \x19\xc2\x8d");
  EXPECT_EQ(t->rows.labels[2], tg::indented(c.w, c.h1));
  EXPECT_EQ(t->rows.labels[2].front(), '\t');
  // The marks stand at 160 pixels, a lieutenant's at 164.
  const auto member = tg::layout(art, t->rows.labels[0]);
  EXPECT_EQ(member[member.size() - 2].x, 160);
  const auto lt = tg::layout(art, t->rows.labels[1]);
  EXPECT_EQ(lt[lt.size() - 2].x, 164);
  // The status view: a member's name and status, the lieutenant and his
  // status, his squad leader only as a status line.
  t->click(art, c.w, 400 + 4 + (t->w / 2 - 40) / 2 + t->w / 2 + 1, 70 + 21 + t->h - 16 - 2 + 1);
  EXPECT_EQ(t->view, tg::STATUS_VIEW);
  EXPECT_EQ(ids(*t), (std::vector<ObjId>{c.a, c.a, c.lt, c.lt, c.s}));
  EXPECT_EQ(t->rows.labels[3], "\t" + tg::status_word(c.w, c.lt));
  // Size: the widest label and the arrows, to a multiple of 4; the buttons and the rows.
  EXPECT_EQ(t->w % 4, 0);
  EXPECT_EQ(t->h, 24 + 5 * 14);
}

TEST(TaggedList, OpensOnlyWithLieutenants) {
  const auto art = small_art();
  sim::world::World w;
  plan_fx::add_gang(w, 0);
  EXPECT_FALSE(Tagged::open(art, w));
  // A lieutenant with no order opens an empty list, its text the only row.
  City c;
  for (ObjId id : {c.a, c.lt, c.h1, c.s, c.h3}) no_order(c.w, id);
  auto t = Tagged::open(art, c.w);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->rows.labels.empty());
  EXPECT_EQ(t->visible(), 1u);
  EXPECT_EQ(t->click(art, c.w, 410, 95) & 0xFF, tg::TAKEN);  // no row under a click
}

TEST(TaggedList, UpdateRebuildsOnChangedOrders) {
  const auto art = small_art();
  City c;
  auto t = Tagged::open(art, c.w);
  EXPECT_FALSE(t->update(art, c.w));
  order(c.w, c.h1, 99);  // a new order
  EXPECT_TRUE(t->update(art, c.w));
  EXPECT_EQ(t->rows.words[2], 99);
  order(c.w, c.h2, 5);  // one of the others gets an order and a row
  EXPECT_TRUE(t->update(art, c.w));
  EXPECT_EQ(ids(*t), (std::vector<ObjId>{c.a, c.lt, c.h1, c.h2, c.s, c.h3}));
  c.w.dead.insert(c.h3);  // a death
  EXPECT_TRUE(t->update(art, c.w));
  EXPECT_EQ(ids(*t), (std::vector<ObjId>{c.a, c.lt, c.h1, c.h2, c.s}));
  no_order(c.w, c.s);
  EXPECT_TRUE(t->update(art, c.w));
  EXPECT_FALSE(t->update(art, c.w));
}

TEST(TaggedList, ScrollingByArrowsPagesAndThumb) {
  const auto art = small_art();
  City c;
  for (int i = 0; i < 3; ++i) order(c.w, plan_fx::member(c.w, Class::Hood, c.lt, "hoods", 0, 0), 7);
  auto t = Tagged::open(art, c.w);
  ASSERT_EQ(t->rows.labels.size(), 8u);
  EXPECT_EQ(t->visible(), 6u);
  EXPECT_EQ(t->thumb(art), (Tagged::Thumb{0, 45, 60}));
  const std::int32_t bar = 400 + 6 + t->text_w + 2;
  auto part = [&](std::int32_t dy) { return t->bar_at(art, bar, 70 + 23 + dy); };
  EXPECT_EQ((std::vector{part(0), part(11), part(12), part(57), part(58), part(72), part(73)}),
            (std::vector<std::uint8_t>{tg::UP, tg::UP, tg::THUMB, tg::THUMB, tg::PAGE_DOWN, tg::PAGE_DOWN, tg::DOWN}));
  EXPECT_EQ(t->bar_at(art, 400 + 6 + t->text_w - 1, 100), tg::NO_PART);
  // The down arrow: 1, 2, and no further.
  for (std::uint32_t want : {1u, 2u, 2u}) {
    EXPECT_EQ(t->click(art, c.w, bar, 70 + 23 + 80) & 0xFF, tg::TAKEN);
    EXPECT_EQ(t->scroll, want);
  }
  EXPECT_EQ(t->thumb(art).top, 15);  // flush with the track's end
  t->scroll = 0;
  t->click(art, c.w, bar, 70 + 23 + 65);  // below the thumb: straight to the last page
  EXPECT_EQ(t->scroll, 2u);
  t->click(art, c.w, bar, 70 + 23 + 2);  // up
  EXPECT_EQ(t->scroll, 1u);
  // The thumb dragged down and above the track.
  t->release(art, 0, 0);
  t->scroll = 0;
  t->click(art, c.w, bar, 70 + 23 + 20);
  EXPECT_TRUE(t->thumb_drag);
  t->drag(art, bar, 70 + 23 + 20 + 8);  // 8 pixels: 1920 / 256 a row
  EXPECT_EQ(t->scroll, 1u);
  t->drag(art, bar, 70 + 23 + 13);
  EXPECT_EQ(t->scroll, 0u);
  // Off the column the part under the pointer goes; the release ends the press.
  t->drag(art, 300, 100);
  EXPECT_EQ(t->bar_part, tg::NO_PART);
  t->release(art, bar, 100);
  EXPECT_EQ(t->pressed, tg::RELEASED);
  EXPECT_FALSE(t->bar_held || t->thumb_drag);
  t->drag(art, bar, 70 + 23 + 80);  // nothing without a press
  EXPECT_EQ(t->scroll, 0u);
  // A rebuild that shrinks the list to 4 rows puts the scroll back to 0.
  t->scroll = 2;
  for (ObjId id : {c.h1, c.s, c.h3}) no_order(c.w, id);
  t->update(art, c.w);
  EXPECT_EQ(t->rows.labels.size(), 5u);
  EXPECT_EQ(t->scroll, 0u);
}

TEST(TaggedList, ClicksAndZones) {
  const auto art = small_art();
  City c;
  auto t = Tagged::open(art, c.w);
  const std::int32_t bx = 400 + 4 + (t->w / 2 - 40) / 2, by = 70 + 21 + t->h - 16 - 2;
  struct Case {
    std::int32_t px, py;
    std::uint64_t result;
  } cases[] = {
      {399, 100, tg::MISSED | 1u << 8},
      {400 + t->w + 8, 100, tg::MISSED | 1u << 8},
      {410, 80, tg::CLOSE | 1u << 8},
      {410, 72, tg::TAKEN | 1u << 8},  // above the bottom border's height: the frame
      {bx + 1, by + 1, tg::TAKEN | 1u << 8},  // the shown view's button
      {410, 70 + 23 + 14 + 1, tg::PERSON | 1u << 8 | std::uint64_t(c.lt) << 32},
      {410, 70 + 23 + 4 * 14 + 13, tg::PERSON | 1u << 8 | std::uint64_t(c.h3) << 32},
      {410, 70 + 25 + 5 * 14, tg::TAKEN | 1u << 8},  // below the rows
  };
  for (const auto& k : cases) EXPECT_EQ(t->click(art, c.w, k.px, k.py), k.result) << k.px << "," << k.py;
  EXPECT_EQ(t->view, tg::NAME_VIEW);
  EXPECT_EQ(t->zone(art, 410, 100), 9u);
  EXPECT_EQ(t->zone(art, 400 + 6 + t->text_w + 1, 100), 403u);
  EXPECT_EQ(t->zone(art, bx + 1, by + 1), 408u);
  EXPECT_EQ(t->zone(art, bx + t->w / 2 + 1, by + 1), 409u);
  EXPECT_EQ(t->zone(art, 450, 80), 402u);
  EXPECT_EQ(t->zone(art, 300, 80), 0u);
  EXPECT_EQ(t->tooltip(art, bx + t->w / 2 + 1, by + 1), (tg::Tip{547, bx + t->w / 2, by}));
  EXPECT_FALSE(t->tooltip(art, 410, 100));
  // The other button changes the view, scrolled to the top.
  t->scroll = 1;
  EXPECT_EQ(t->click(art, c.w, bx + t->w / 2 + 1, by + 1), std::uint64_t{tg::VIEW});
  EXPECT_EQ(t->scroll, 0u);
  // Hover marks the row under the pointer.
  EXPECT_EQ(t->hover(art, 410, 70 + 23 + 14 + 3), tg::NO_PART);
  EXPECT_TRUE(t->hovered);
  EXPECT_EQ(t->hovered_row, 1u);
  t->hover(art, 300, 100);
  EXPECT_FALSE(t->hovered);
}

TEST(TaggedList, DrawsRowsHoveredAndTheScrollBar) {
  const auto art = small_art();
  City c;
  auto t = Tagged::open(art, c.w);
  t->hover(art, 410, 70 + 23 + 14 + 3);
  game::gfx::Frame f(800, 600);
  t->draw(f, art);
  auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 800 + std::size_t(x)]; };
  EXPECT_EQ(at(405, 92), 0x1000u + 168);     // the list area
  EXPECT_EQ(at(405, 70 + 21 + t->h - 1), 0x1000u + 240);  // the background under it
  // The accountant's list mark after his state mark, in the row text colour;
  // the lieutenant's weapon mark in the hovered row's 251.
  EXPECT_EQ(at(400 + 8 + 164 + 1, 70 + 23 + 5), 0x1000u + 136);
  EXPECT_EQ(at(400 + 8 + 160 + 1, 70 + 23 + 5), 0x1000u + 168);
  EXPECT_EQ(at(400 + 8 + 164 + 1, 70 + 23 + 14 + 5), 0x1000u + 251);
  const std::int32_t bar = 400 + 6 + t->text_w;
  EXPECT_EQ(at(bar + 1, 70 + 23 + 12 + 1), 0x1000u + 102);  // the thumb fills the track of 5 rows
  EXPECT_EQ(at(bar, 70 + 23 + 12 + 1), 0x1000u + 168);
}

TEST(TaggedList, TheWindowOpensClicksAndCloses) {
  using game::loop::Win;
  const auto art = small_art();
  game::loop::WindowStack st;
  game::session::Session s;
  City c;
  s.world = std::move(c.w);
  game::loop::wins::open_tagged(st, s, art);
  ASSERT_EQ(st.count(Win::Tagged), 1);
  game::loop::Window& w = *st.top(Win::Tagged);
  EXPECT_EQ(w.place()->x, 400);
  const game::loop::WinPress row = w.press(s, art, 410, 70 + 23 + 1);
  EXPECT_EQ(row.answer, tg::PERSON);
  EXPECT_EQ(row.object, c.a);
  EXPECT_TRUE(row.taken);
  EXPECT_FALSE(row.close);
  EXPECT_EQ(w.press(s, art, 10, 10), game::loop::WinPress{});  // missed: not taken
  EXPECT_EQ(w.zone(450, 80), 402);
  game::loop::WinGeom g = *w.geom();
  g.rect.x = 100;
  g.rect.w = 999;  // only moved
  w.set_geom(g, false);
  EXPECT_EQ(w.place()->x, 100);
  EXPECT_EQ(w.place()->w, static_cast<const game::loop::wins::TaggedWin&>(w).list().w);
  st.held(0, 0);
  w.release(s, 0, 0);
  st.close(s, Win::Tagged, 0);
  EXPECT_EQ(st.count(Win::Tagged), 0);
}

// The stack's hover moves the highlighted row; the window's tooltip answers
// its buttons.
TEST(TaggedList, TheWindowHoversAndAnswersTooltips) {
  const auto art = small_art();
  game::loop::WindowStack st;
  game::session::Session s;
  City c;
  s.world = std::move(c.w);
  using game::loop::Win;
  st.hover(410, 94);  // none open: nothing to hear it
  game::loop::wins::open_tagged(st, s, art);
  game::loop::Window& w = *st.top(Win::Tagged);
  game::gfx::Frame f(800, 600);
  auto hovered_rows = [&] {
    f.clear();
    st.draw(Win::Tagged, f, art, s);
    std::vector<std::int32_t> rows;
    for (std::int32_t i = 0; i < 6; ++i)
      for (std::int32_t x = 404; x < 590; ++x)
        if (f.pixels[std::size_t(70 + 23 + 14 * i + 5) * 800 + std::size_t(x)] == 0x1000u + 251) {
          rows.push_back(i);
          break;
        }
    return rows;
  };
  EXPECT_EQ(hovered_rows(), std::vector<std::int32_t>{});
  st.hover(410, 70 + 23 + 14 + 3);
  EXPECT_EQ(hovered_rows(), std::vector<std::int32_t>{1});
  st.hover(410, 70 + 23 + 3);
  EXPECT_EQ(hovered_rows(), std::vector<std::int32_t>{0});
  st.hover(10, 10);  // off the list: none
  EXPECT_EQ(hovered_rows(), std::vector<std::int32_t>{});

  const auto p = *w.place();
  std::optional<game::loop::Tip> tip;
  for (std::int32_t y = p.y; y < p.y + p.h + 21 && !tip; ++y)
    for (std::int32_t x = p.x; x < p.x + p.w && !tip; ++x) tip = w.tooltip(x, y);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->number, 546);
  EXPECT_FALSE(tip->text);
  EXPECT_EQ(w.tooltip(p.x + 10, p.y + 30), std::nullopt);  // a row has none
}

}  // namespace
