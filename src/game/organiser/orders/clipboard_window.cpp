/*
 * Draws the open clipboard and turns its clicks, keys and mouse moves into a picked target.
 * Drawing also records hit areas in `o.buttons`, each with a ClipBtn and a value; that pair comes
 * back through clip_click, while clip_hover searches the recorded areas itself. ClipUi holds the
 * mode, tab, scroll and search, and when it yields a pick, clip_pick marks it on the map and hands
 * it to the page or card that is waiting. Code here that opens or clicks the clipboard calls sync
 * afterwards, so that the pages see the right flag.
 */
#include "game/organiser/base/orders/clipboard_window.hpp"

#include <algorithm>
#include <variant>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

using clipboard::ClipBtn;
namespace oi = sim::orders::order_issue;

// Five quarters of `v`, rounded up: 8 gives 10, and 10 gives 53 >> 2 = 13. The product is formed
// in 64 bits before it is wrapped.
std::int32_t conv(std::int64_t v) { return gfx::wrap32((v * 5 + 3) >> 2); }

// `v` is the strip cell or list row the area stands for; clip_click gets it back as `value`.
void push(Organiser& o, const gfx::Rect& r, ClipBtn b, std::int64_t v = 0) {
  o.buttons.push_back({r.x, r.y, r.w, r.h, Btn::sub(Btn::Kind::Clip, b, v)});
}

// A cell's drawing position, as draw_group places it.
std::pair<std::int32_t, std::int32_t> cell_at(const gfx::Frame& f, const org_rec::Group& g, std::size_t k,
                                              std::int32_t ox, std::int32_t oy) {
  // The 640 records are stretched by conv and take no origin; the 800 records are offset by `ox`,
  // `oy`.
  const bool twin = f.scaled640;
  const org_rec::GroupHead& h = twin ? g.h640 : g.h800;
  const std::vector<org_rec::Xy>& l = twin ? g.l640 : g.l800;
  // A cell number past the list falls back to the group's own position.
  const std::int64_t mx = std::int64_t{h.x} + (k < l.size() ? l[k].x : 0);
  const std::int64_t my = std::int64_t{h.y} + (k < l.size() ? l[k].y : 0);
  if (twin) return {conv(mx), conv(my)};
  return {gfx::wrap32(ox + mx), gfx::wrap32(oy + my)};
}

// UTF-8 of Latin-1 characters to the font's one byte a character.
std::string latin1(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    // The lead byte gives the top two bits and the next byte the low six: C3 A9 becomes 0xC0 |
    // 0x29 = 0xE9. A lead byte at the very end has no partner and is copied as it is.
    if (c >= 0xC0 && c <= 0xC3 && i + 1 < s.size()) {
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<std::uint8_t>(s[++i]) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

void sub_strip(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const ClipUi& c, const org_rec::Group& g,
               std::int32_t ox, std::int32_t oy) {
  const std::vector<std::uint8_t> states = c.sub_states();
  const auto state_of = [&](std::size_t k) -> std::uint8_t { return k < states.size() ? states[k] : 0; };
  // With no extra colours, or with a cell for every state, one cell means one sub-list and the
  // group can be drawn whole. Otherwise some sub-lists have no cell of their own and must share
  // one.
  if (c.wide_colours == 0 || states.size() <= g.l800.size()) {
    const std::vector<gfx::Rect> rects = org_rec::draw_group(f, oa, g, states, ox, oy);
    for (std::size_t k = 0; k < rects.size(); ++k)
      if (state_of(k) != ST_OFF) push(o, rects[k], ClipBtn::Sub, static_cast<std::int64_t>(k));
    return;
  }
  // The cells' rectangles without drawing them: the halves are drawn below.
  gfx::Frame none;
  // The flag must match the real frame, since the 640 and 800 records place their cells
  // differently.
  none.scaled640 = f.scaled640;
  const std::vector<gfx::Rect> rects = org_rec::draw_group(none, oa, g, states, ox, oy);
  const bool twin = f.scaled640;
  const org_rec::GroupHead& h = twin ? g.h640 : g.h800;
  oa.draw_keyed(f, h.file, h.bg, h.bg, twin ? conv(h.x) : gfx::wrap32(std::int64_t{ox} + h.x),
                twin ? conv(h.y) : gfx::wrap32(std::int64_t{oy} + h.y), oa.colours);
  const std::uint8_t m = c.mode;
  const std::size_t t = c.tab;
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const gfx::Rect r = rects[k];
    const std::uint8_t o_state = state_of(k);
    const auto [fanned, s] = fan_sub_of_cell(m, t, k);
    const std::size_t w0 = subs_of(m, t, false).size();
    const bool family = m == 1 || (m == 0 && t == 3) || (m >= 3 && t == 2);
    // The four extension sub-lists follow the `w0` ordinary ones and map to gang slots 4 to 7:
    // with `w0` 6, sub-list 8 is slot 6 and tests bit 2 of `wide_colours`.
    const std::size_t e = s >= w0 ? s - w0 + 4 : 0;
    // The order of the tests matters: `e` is 0 for an ordinary sub-list, and `e - 4` would then
    // wrap, so `s >= w0` comes first. `k >= e - 4` likewise keeps the picture number used below
    // from wrapping.
    const bool split = fanned && t < TAB_COUNTS[std::min<std::uint8_t>(m, 3)] && m != 2 && family && s >= w0 &&
                       s <= w0 + 3 && k >= e - 4 && ((c.wide_colours >> (e - 4)) & 1);
    if (!split) {
      clip_split_cells(f, oa, g, k, k, o_state, oa.colours, r, 0, ox, oy);
      if (o_state != ST_OFF) push(o, r, ClipBtn::Sub, static_cast<std::int64_t>(k));
      continue;
    }
    // Each half shows the middle of its picture. In a cell 40 wide, the left half shifts its
    // picture by -10 and the right by +10, so both show columns 10 to 30.
    const std::int32_t hw = r.w / 2, qw = r.w / 4;
    const std::uint8_t s_state = s < states.size() ? states[s] : ST_OFF;
    clip_split_cells(f, oa, g, k, k, o_state, oa.colours, {r.x, r.y, hw, r.h}, -qw, ox, oy);
    gfx::Colours table = oa.colours;
    // Entry 0 keeps its colour; the others are recoloured for gang slot `e`.
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = gfx::gang_colour::recolour_rgb(table[i], static_cast<std::uint8_t>(e));
    // The right half borrows the picture of an earlier cell: for slot 6 in cell 5 that is the
    // picture of cell 3, drawn in cell 5's place. Its button carries `s`, not `k`, so the two
    // halves choose different sub-lists.
    clip_split_cells(f, oa, g, k, k - (e - 4), s_state, table, {r.x + hw, r.y, r.w - hw, r.h}, qw, ox, oy);
    if (o_state != ST_OFF) push(o, {r.x, r.y, hw, r.h}, ClipBtn::Sub, static_cast<std::int64_t>(k));
    if (s_state != ST_OFF) push(o, {r.x + hw, r.y, r.w - hw, r.h}, ClipBtn::Sub, static_cast<std::int64_t>(s));
    // Hit rectangles stay in 800-wide units, so the tip's anchor is scaled back by 4/5 for the 640
    // layout: a right edge at 500 gives 405.
    const std::int32_t ax = twin ? static_cast<std::int32_t>(4 * (std::int64_t{r.x} + r.w) / 5) + 5 : r.x + r.w + 5;
    const std::int32_t ay = twin ? static_cast<std::int32_t>(4 * std::int64_t{r.y} / 5) : r.y;
    org_rec::tip_push_text(f, {r.x + hw, r.y, r.w - hw, r.h}, ax, ay, split_tip(m, static_cast<std::uint8_t>(e)));
  }
}

void rows_and_search(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const Recs& r,
                     const ClipUi& c, std::uint64_t now_ms, std::int32_t ox, std::int32_t oy) {
  const Rows& list = c.list();
  std::optional<std::int32_t> bottom;
  for (std::size_t i = 0; i < SHOWN_ROWS && c.scroll + i < list.size(); ++i) {
    const std::size_t a = c.scroll + i;
    const Item& item = list[a];
    const org_rec::Pair<org_rec::TextRec>& box = r.row_boxes[i];
    const org_rec::TextRec& r8 = box.r800;
    std::uint8_t ink = r8.ink;
    // Selection beats hover, and hover beats a gang colour. `selected` is an index in the whole
    // list, while `hover` counts from the first row shown.
    if (c.highlight && a == c.selected)
      ink = r8.b12;
    else if (c.hover && *c.hover == i)
      ink = r8.b9[1];
    else if (item.ink != 0)
      ink = item.ink;
    art.ink = oa.colours[ink];
    const auto [x, y] = box.at(f, ox, oy);
    f.text_run(art, x, y, item.text);
    const org_rec::TextRec& used = f.scaled640 ? box.r640 : box.r800;
    // A row's area starts where the one above ended, so that no point belongs to two rows. If one
    // ends at 115 and the next is drawn at 112, the next area starts at 115; its height never goes
    // below 0.
    const std::int32_t top = bottom ? std::max(*bottom, y) : y;
    const std::int32_t end = gfx::wrap32(std::int64_t{y} + used.h + 1);
    o.buttons.push_back({x, top, gfx::wrap32(std::int64_t{used.w} + 1), std::max(end - top, 0),
                         Btn::sub(Btn::Kind::Clip, ClipBtn::Row, static_cast<std::int64_t>(a))});
    bottom = end;
    if (item.mark) org_rec::draw_spr(f, oa, c.mode >= 3 ? r.row_marks_3[i] : r.row_marks[i], 0, ox, oy);
  }
  const std::uint32_t colour = oa.colours[r.search_box.r800.ink];
  const auto [x, y] = r.search_box.at(f, ox, oy);
  // Converted once, so that the drawn text and the width that places the cursor agree.
  const std::string typed = latin1(c.typed);
  if (!typed.empty()) {
    art.ink = colour;
    f.text_run(art, x, y, typed);
  }
  const std::int32_t h = font_height(art);
  const org_rec::TextRec& used = f.scaled640 ? r.search_box.r640 : r.search_box.r800;
  push(o, {x, y, used.h, h}, ClipBtn::Edit);
  // The inner minimum makes the elapsed time 0 when the clock is behind `opened_ms`; the unsigned
  // subtraction would otherwise wrap.
  if (c.typing && cursor_shown(now_ms - std::min(now_ms, c.opened_ms)))
    f.fill(typed.empty() ? x : x + gfx::Frame::text_width(art, typed) - 2, y, 2, h, colour);
}

// The open clipboard's flag the pages read.
void sync(State& st) { st.clip_open = st.clip.is_open; }

// The pointer leads into `t` itself, so it must not outlive it. Null means the target is not a
// person.
const Id* person_of(const Target& t) {
  const auto* p = std::get_if<oi::Person>(&t);
  return p ? &p->id : nullptr;
}

}  // namespace

// The mask keeps the index within 0 to 7, so any slot number can be passed.
std::string split_tip(std::uint8_t mode, std::uint8_t slot) {
  return std::string(COLOUR_NAMES[slot & 7]) + (mode == 1 ? " Gang Territory" : " Gang");
}

void clip_draw(Organiser& o, gfx::Frame& f, gfx::Art& art) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const Recs* r = recs();
  if (!o.orders.clip.is_open || !oa || !r) return;
  clip_draw_with(o, f, art, *oa, *r, views::street::now_ms());
}

// The board's own area is pushed before those of its controls, which therefore lie later in
// `o.buttons`; clip_hover relies on that direction by searching from the end. The time is a
// parameter, and it affects nothing but the cursor.
void clip_draw_with(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const Recs& r,
                    std::uint64_t now_ms) {
  const ClipUi& c = o.orders.clip;
  if (!c.is_open) return;
  const auto [ox, oy] = o.origin;
  const gfx::Rect board = org_rec::draw_spr(f, oa, r.board, 0, ox, oy);
  push(o, board, ClipBtn::Bg);
  if (!f.scaled640)
    o.button_masks.push_back({Btn::sub(Btn::Kind::Clip, ClipBtn::Bg), r.board.r800.file, r.board.r800.sprite,
                              gfx::wrap32(std::int64_t{ox} + r.board.r800.x),
                              gfx::wrap32(std::int64_t{oy} + r.board.r800.y)});
  org_rec::tip_block(f, board);
  org_rec::draw_spr(f, oa, r.board_over, 0, ox, oy);
  const std::uint8_t m = std::min<std::uint8_t>(c.mode, 3);
  if (c.mode <= 1) {
    const std::array<std::uint8_t, 2> states = c.mode_states();
    const std::vector<gfx::Rect> rects = org_rec::draw_group(f, oa, r.mode_strip, states, ox, oy);
    for (std::size_t k = 0; k < rects.size(); ++k)
      if (k >= 2 || states[k] != ST_OFF) push(o, rects[k], ClipBtn::Mode, static_cast<std::int64_t>(k));
  }
  {
    // A tab cell with no state counts as usable here, while sub_strip gives such a cell state 0.
    const std::vector<std::uint8_t> states = c.tab_states();
    const std::vector<gfx::Rect> rects = org_rec::draw_group(f, oa, r.tab_strips[m], states, ox, oy);
    for (std::size_t j = 0; j < rects.size(); ++j)
      if (j >= states.size() || states[j] != ST_OFF) push(o, rects[j], ClipBtn::Tab, static_cast<std::int64_t>(j));
  }
  const std::span<const org_rec::Group> subs = r.sub_strips(m);
  if (c.tab < subs.size()) sub_strip(o, f, oa, c, subs[c.tab], ox, oy);
  push(o, org_rec::draw_btn_b4(f, oa, r.close_btn, 0, ox, oy), ClipBtn::Close);
  const std::size_t n = c.list().size();
  // Up needs rows above the window and Down needs rows below it; a list that ends exactly at the
  // last shown row gets no Down button.
  if (c.scroll > 0) push(o, org_rec::draw_btn_b4(f, oa, r.up_btn, 0, ox, oy), ClipBtn::Up);
  if (c.scroll + SHOWN_ROWS < n) push(o, org_rec::draw_btn_b4(f, oa, r.down_btn, 0, ox, oy), ClipBtn::Down);
  // rows_and_search changes the ink of the caller's `art`, so the old value, possibly none, is put
  // back afterwards.
  const std::optional<std::uint32_t> ink = art.ink;
  rows_and_search(o, f, art, oa, r, c, now_ms, ox, oy);
  art.ink = ink;
}

// Draws the picture of cell `shown` in the place of cell `on`, moved by `dx` and cut to `half`.
// With `on` equal to `shown` and `dx` 0 it redraws an ordinary cell.
void clip_split_cells(gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::Group& g, std::size_t on,
                      std::size_t shown, std::uint8_t state, const gfx::Colours& table, const gfx::Rect& half,
                      std::int32_t dx, std::int32_t ox, std::int32_t oy) {
  const gfx::Clip old = f.clip;
  std::int64_t x0 = half.x, y0 = half.y, x1 = std::int64_t{half.x} + half.w, y1 = std::int64_t{half.y} + half.h;
  // `half` comes in 800-wide units, but the clip is in the frame's own pixels.
  if (f.scaled640) {
    x0 = gfx::scale_down(x0);
    y0 = gfx::scale_down(y0);
    x1 = gfx::scale_down(x1);
    y1 = gfx::scale_down(y1);
  }
  const auto clamp32 = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // Intersecting with the old clip means a narrower clip set by the caller still holds.
  f.clip = {std::max(old.x0, clamp32(x0)), std::max(old.y0, clamp32(y0)), std::min(old.x1, clamp32(x1)),
            std::min(old.y1, clamp32(y1))};
  const org_rec::GroupHead& h = f.scaled640 ? g.h640 : g.h800;
  const auto [kx, ky] = cell_at(f, g, on, ox, oy);
  const auto [ix, iy] = cell_at(f, g, shown, ox, oy);
  const std::int32_t bx = f.scaled640 ? conv(h.x) : gfx::wrap32(std::int64_t{ox} + h.x);
  const std::int32_t by = f.scaled640 ? conv(h.y) : gfx::wrap32(std::int64_t{oy} + h.y);
  // The whole background moves so that the part behind `shown` lands on `on`: with `on` at 200,
  // `shown` at 120 and `dx` 10 it moves right by 90, which brings 120 to 210, where the cell
  // sprite goes too.
  oa.draw_keyed(f, h.file, h.bg, h.bg, gfx::wrap32(std::int64_t{bx} + kx - ix + dx), gfx::wrap32(std::int64_t{by} + ky - iy),
                table);
  // Other states have no sprite of their own; the background alone shows them.
  if (state == ST_CUR || state == ST_OFF) {
    const auto idx = static_cast<std::uint8_t>((state == ST_CUR ? h.first1 : h.first2) + shown);
    oa.draw_keyed(f, h.file, idx, idx, gfx::wrap32(std::int64_t{kx} + dx), ky, table);
  }
  // The clip belongs to the frame, and all later drawing would be cut to this cell if it stayed.
  f.clip = old;
}

// recs() is checked although it isn't used here: without the records clip_draw would draw nothing,
// so no Open button is offered.
void clip_button(Organiser& o, gfx::Frame& f) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const auto* b = btn_81a();
  if (!oa || !recs() || !b) return;
  clip_button_with(o, f, *oa, *b);
}

void clip_button_with(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const org_rec::Pair<org_rec::BtnRec>& b) {
  push(o, org_rec::draw_btn(f, oa, b, 0, o.origin.first, o.origin.second), ClipBtn::Open);
}

// The accountant's buttons and Open are dealt with completely in the switch. Close first tidies
// the page's staff tab, then goes on with the remaining buttons to ClipUi::click.
void clip_click(Organiser& o, session::Session& s, ClipBtn b, std::int64_t value) {
  ClipUi& c = o.orders.clip;
  money::State& m = o.money;
  switch (b) {
    case ClipBtn::AccReports:
    case ClipBtn::AccOrders:
    case ClipBtn::AccTab:
      money::acc_tab_click(o, s, b, value);
      return;
    case ClipBtn::Open:
      if (c.is_open || c.open_blocked) return;
      c.keyboard_taken = editor_focus(o);
      // A pending clipboard is resumed with the map marks left alone; a fresh one clears them, but
      // not if opening failed.
      if (c.pending) {
        c.open_pending();
      } else {
        c.open(s, std::nullopt, 0);
        if (c.is_open) o.orders.marked.clear();
      }
      sync(o.orders);
      return;
    case ClipBtn::Close:
      // Closing also leaves staff tab 1 or 2. Tab 2 sets `open_blocked` as well, and Open does
      // nothing while that is set.
      if (o.page == Page::Accountant && m.staff_tab && (*m.staff_tab == 1 || *m.staff_tab == 2)) {
        if (*m.staff_tab == 2) c.open_blocked = true;
        m.staff_tab.reset();
      } else if (o.page == Page::Lawyer && m.staff_tab) {
        if (*m.staff_tab == 1 || *m.staff_tab == 5) {
          c.is_open = false;
          c.open_blocked = false;
          if (*m.staff_tab == 5) m.payroll.reset();
        }
        // The reset comes last because the tests above still read the tab.
        if (*m.staff_tab == 1 || *m.staff_tab == 4 || *m.staff_tab == 5) m.staff_tab.reset();
      }
      break;
    default:
      break;
  }
  if (value < 0) return;  // no strip cell or row has a negative index
  if (b == ClipBtn::Edit) money::biz_drop_focus(o.orders);  // the two never type together
  // sync runs before clip_pick, so the flag is already current when the pick is handled.
  const Pick p = c.click(b, static_cast<std::size_t>(value));
  sync(o.orders);
  if (p) clip_pick(o, s, *p);
}

// Uses the areas recorded by drawing, newest first, and stores the row's place on screen. With no
// match `hover` stays empty.
void clip_hover(State& st, std::span<const Hit> buttons, std::int32_t x, std::int32_t y) {
  ClipUi& c = st.clip;
  c.hover.reset();
  if (!c.is_open) return;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    const Hit& h = *it;
    if (h.btn.kind != Btn::Kind::Clip || h.btn.a != static_cast<std::int64_t>(ClipBtn::Row)) continue;
    // The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14, and a row of
    // height 0 is never hit. The sums are 64-bit so that they cannot overflow.
    if (x < h.x || y < h.y || std::int64_t{x} > std::int64_t{h.x} + h.w - 1 || std::int64_t{y} > std::int64_t{h.y} + h.h - 1)
      continue;
    // The list may have scrolled since the areas were recorded, and a smaller index would wrap in
    // the subtraction. With scroll 20, row 23 gives hover 3.
    if (h.btn.b < 0 || static_cast<std::uint64_t>(h.btn.b) < c.scroll) continue;
    c.hover = static_cast<std::size_t>(h.btn.b) - c.scroll;
    return;
  }
}

// The codes are the Windows virtual keys Page Up, Page Down, Up and Down. True means the key was
// used up, even when it led to no pick.
bool clip_key(Organiser& o, session::Session& s, std::uint32_t vk) {
  if (!o.orders.clip.is_open || (vk != 33 && vk != 34 && vk != 38 && vk != 40)) return false;
  if (const Pick p = o.orders.clip.key(vk)) clip_pick(o, s, *p);
  return true;
}

// The result says whether the clipboard was open, not whether the character was accepted. A limit
// of 0 is raised to 1.
bool clip_char(State& st, const shell::fixes::OrganiserFaults& faults, std::uint32_t ch, std::size_t limit) {
  if (!st.clip.is_open) return false;
  st.clip.type_char(ch, std::max<std::size_t>(limit, 1), faults.gu18);
  return true;
}

bool clip_open_picker(Organiser& o, session::Session& s) {
  if (!recs() || !o.installed.org_art(o)) return false;
  return clip_take_pick(o, s);
}

bool clip_open_card(Organiser& o, session::Session& s) {
  OrdUi& u = o.orders.ord;
  if (!u.job_card || u.job_card->form != 1 || !u.card_in_use) return false;
  const std::size_t e = u.job_card->list;
  const sim::world::World& w = s.world;
  const auto templ = card_template(w, static_cast<std::uint8_t>(player_slot(w)), static_cast<std::uint8_t>(e));
  // `ids` is a view into these lists, so the shared pointer must be held until open_card returns.
  // If there are no lists, the card opens with no people.
  const std::shared_ptr<const TargetLists> lists = targets_for(o.orders, s);
  const std::span<const Id> ids = lists ? card_offer(*lists, e, o.faults.gu15) : std::span<const Id>{};
  ClipUi& c = o.orders.clip;
  c.keyboard_taken = editor_focus(o);
  const CardData card{.area = u.job_card->target_set};
  c.open_card(s, u.card_crime, ids, card,
              templ ? std::optional<std::span<const std::uint8_t>>(*templ) : std::nullopt,
              u.job_card->person_card ? 0 : 1);
  sync(o.orders);
  return true;
}

// The result is a view into `lists`, empty for a number beyond them. Without `gu15`, list 17 is
// cut to the length of list 16: nine ids against four leaves the first four.
std::span<const Id> card_offer(const TargetLists& lists, std::size_t e, bool gu15) {
  if (e >= lists.lists.size()) return {};
  std::span<const Id> ids = lists.lists[e];
  if (e == 17 && !gu15) ids = ids.first(std::min(ids.size(), lists.lists[16].size()));
  return ids;
}

// False means the order kind takes no target that can be picked, and nothing has changed. True is
// also returned when the clipboard would not open; the card then shows NO_TARGETS.
bool clip_take_pick(Organiser& o, session::Session& s) {
  const std::uint8_t crime = ORDER_KINDS[std::min(o.orders.ord.kind, ORDER_KINDS.size() - 1)].crime;
  const std::uint8_t cls = oi::target_class(crime);
  if (cls != 1 && cls != 2) return false;
  ClipUi& c = o.orders.clip;
  c.keyboard_taken = editor_focus(o);
  c.open(s, crime, cls == 1 ? 1 : 0);
  if (!c.is_open) o.orders.ord.message = NO_TARGETS;
  sync(o.orders);
  return true;
}

// Works in three steps: mark the target's tiles, centre the page's map on them, then give the
// target to the first taker. The pages' staff tabs and cards come before the order card and return
// at once, so an order card that is also open keeps its target.
void clip_pick(Organiser& o, session::Session& s, const Target& t) {
  const sim::world::World& w = s.world;
  std::vector<Target> all;
  for (const Item& i : o.orders.clip.list()) all.push_back(i.target);
  o.orders.marked.clear();
  const std::uint32_t g = player_slot(w);
  std::optional<Xy> focus;
  if (const Id* id = person_of(t)) {
    const Dims d = dims_of(w);
    if (const auto pos = obj_pos(w, *id); pos && pos->first >= 0 && pos->second >= 0 && pos->first < d.w &&
                                          pos->second < d.h) {
      const auto kind = tile_kind(w, pos->first, pos->second);
      const auto cls = static_cast<std::uint8_t>(w.obj(*id).cls);
      const bool staff = cls >= 20 && cls <= 25;
      // People of classes 20 to 25 are marked only where the player knows the tile; otherwise the
      // map would show their whereabouts.
      if (kind && *kind >= 1 && *kind <= 10 && (!staff || tile_known_here(w, g, pos->first, pos->second))) {
        o.orders.marked.emplace_back(pos->first, pos->second);
        focus = Xy{pos->first, pos->second};
      }
    }
  } else if (const auto* b = std::get_if<oi::Building>(&t)) {
    // The whole list is passed and the key narrows it, so the marks cover the tiles that share the
    // picked building's key.
    focus = clip_scan(o.orders, s, all, building_key(w, g, b->x, b->y));
  }
  if (focus) {
    const auto centre = [&](views::plan::View& v) {
      // Puts the focus block in the middle of the view: block 10 in a view 400 wide gives 10 * 32
      // - 200 = 120. The clamp must follow, as a block near the edge can give an offset off the
      // map.
      v.off_x = sim::world::block_of(focus->first) * 32 - v.w / 2;
      v.off_y = sim::world::block_of(focus->second) * 32 - v.h / 2;
      v.clamp(w);
    };
    if (o.page == Page::Maps && o.pages.map_view)
      centre(*o.pages.map_view);
    else if (o.page == Page::Accountant && o.money.acc_view)
      centre(*o.money.acc_view);
  }
  const Id* id = person_of(t);
  if (id && o.page == Page::Accountant) {
    // An empty `staff_tab` compares unequal to 2, so no separate test is needed.
    if (o.money.staff_tab == 2) {
      o.money.payroll = *id;
      return;
    }
    if (o.money.audit_card) {
      o.money.audit_card->target = *id;
      o.money.audit_card->message.clear();
      o.money.audit_card->again = false;
      return;
    }
  }
  if (id && o.page == Page::Lawyer) {
    if (auto& lc = o.money.law_card; lc && lc->mode == 0 && lc->kind == 25) {
      lc->target = *id;
      // The price depends on the person, so it is worked out anew with each pick.
      lc->money = sim::orders::lawyer::bribe_price(w, *id, static_cast<std::uint8_t>(g));
      lc->message.clear();
      lc->again = false;
      return;
    }
    if (o.money.staff_tab == 5) {
      o.money.payroll = *id;
      return;
    }
  }
  OrdUi& ord = o.orders.ord;
  // A card that is merely being viewed must not change; the pick has then done no more than mark
  // and centre.
  if (!o.orders.card_open || ord.viewed) return;
  if (ord.job_card) {
    if (id) ord.job_card->set_person_with_quote(s, true, *id, false, 0);
    return;
  }
  const OrderKind k = ORDER_KINDS[std::min(ord.kind, ORDER_KINDS.size() - 1)];
  bool take = false;
  if (k.pick == 1) take = std::holds_alternative<oi::Building>(t);
  // The test for empty slots guards the `size() - 1` below, which would wrap. A gang number past
  // the end uses the last slot.
  if (k.pick == 2 && id && !w.gang_slots.empty()) {
    const Id gang = w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang;
    take = oi::person_ok(w, gang, k.crime, *id);
  }
  if (!take) return;
  ord.target = t;
  ord.message.clear();
  // Must follow the assignment: price_target is given just the state and the session, so it has to
  // find the new target there.
  price_target(o.orders, s);
}

// Replaces `st.marked` with the tiles that match, and returns a centre when they amount to a
// single building. Without a key every tile in the grid is marked, subject to the card's area.
std::optional<Xy> clip_scan(State& st, const session::Session& s, std::span<const Target> targets,
                            const std::optional<std::pair<std::string, std::uint8_t>>& key) {
  const sim::world::World& w = s.world;
  std::vector<Xy>& marked = st.marked;
  marked.clear();
  BitGrid grid = money::tiles_grid(w);
  for (const Target& t : targets)
    if (const auto* b = std::get_if<oi::Building>(&t))
      for (const Xy& xy : money::building_tiles(w, b->x, b->y)) sim::world::gset(grid, xy.first, xy.second);
  const OrdUi& ord = st.ord;
  const BitGrid* card = ord.job_card && !ord.viewed ? &ord.job_card->target_set : nullptr;
  const std::uint32_t g = player_slot(w);
  const auto kind_at = [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint8_t> {
    const auto at = tile_at(w, x, y);
    if (!at) return std::nullopt;
    const auto& tile = *at->t;
    // Such a tile points to a main tile in its own block and takes that tile's kind: corner 20
    // with `a` 3 reads x 23. Offsets outside 0 to 4 are not followed, and the tile's own kind
    // stands.
    if ((tile.kind == 3 || tile.kind == 9) && tile.a >= 0 && tile.a <= 4 && tile.b >= 0 && tile.b <= 4) {
      const auto main = tile_at(w, sim::world::block_corner(x) + tile.a, sim::world::block_corner(y) + tile.b);
      return main ? std::optional<std::uint8_t>(main->t->kind) : std::nullopt;
    }
    return tile.kind;
  };
  std::optional<Xy> first;
  const auto gw = static_cast<std::int32_t>(grid.w), gh = static_cast<std::int32_t>(grid.h);
  for (std::int32_t y = 0; y < gh; ++y)
    for (std::int32_t x = 0; x < gw; ++x) {
      if (!sim::world::gbit(grid, x, y) || (card && !sim::world::gbit(*card, x, y))) continue;
      const auto k = kind_at(x, y);
      const bool building = k && *k >= 1 && *k <= 10;
      if (key && (!building || building_key(w, g, x, y) != *key)) continue;
      marked.emplace_back(x, y);
      // The scan goes row by row, so this is the topmost building tile, and the leftmost in that
      // row.
      if (building && !first) first = Xy{x, y};
    }
  if (marked.empty() || !first || !st.clip.is_open) return std::nullopt;
  const std::size_t size = money::building_tiles(w, first->first, first->second).size();
  // A count that differs from the first building's size, as when two buildings of four tiles share
  // a key (8 against 4), gives no focus, though the marks stay.
  if (marked.size() != size) return std::nullopt;
  std::int64_t sx = 0, sy = 0;
  for (const auto& [x, y] : marked) sx += x, sy += y;
  const auto n = static_cast<std::int64_t>(marked.size());
  // The mean is cut to a whole tile: x values 10, 11, 10, 11 give 42 / 4 = 10. `n` cannot be 0,
  // since an empty result returned earlier.
  return Xy{static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

}  // namespace game::organiser::orders
