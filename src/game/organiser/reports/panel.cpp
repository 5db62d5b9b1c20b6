/*
 * Draws the reports and orders panel on the organiser's page and registers a click area for each
 * live button as it is drawn. rep_tabs draws the mode buttons and the row of tabs or categories,
 * rep_draw fills the body with the verb list or the open entry's card, and rep_draw_column_none
 * draws bars of the tab counts. They share o.reports.ui, which is also corrected while drawing: a
 * tab that has run empty is closed and a selection past the end is pulled back. Clicks come back
 * through rep_click.
 */
#include "game/organiser/base/reports/panel.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/text.hpp"
#include "formats/save/report.hpp"
#include "game/gfx/art.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/hotkeys.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"

namespace game::organiser::reports {

namespace {

namespace report = formats::save::report;

// Layout rectangles are relative to the organiser's origin; this shifts them to frame coordinates,
// for the drawing and the click area alike.
gfx::Rect at(const Organiser& o, gfx::Rect r) { return {r.x + o.origin.first, r.y + o.origin.second, r.w, r.h}; }

// A button's fill and ink by state: white on dark brown, dark on the lit
// pale fill, and a greyed one dark brown on a dull tan, each plain to read;
// the card's lines are dark on the page.
constexpr std::uint32_t BOX_FILL = 0x5A3A1C, BOX_INK = 0xFFFFFF, LIT_INK = 0x201008;
constexpr std::uint32_t GREY_FILL = 0xB4A484, GREY_INK = 0x40321F, LINE_INK = 0x302010;

// A framed button: lit in state 1, greyed and not registered in state 2.
void box(Organiser& o, gfx::Frame& f, gfx::Art* art, gfx::Rect r, std::string_view text, std::uint8_t state, Btn b) {
  f.fill(r.x, r.y, r.w, r.h, state == 1 ? FILL_LIT : state == 2 ? GREY_FILL : BOX_FILL);
  f.rect(r.x, r.y, r.w, r.h, BORDER);
  // Without art the button still gets its fill, border and click area, just no text.
  if (art && !text.empty())
    f.text_run(*art, r.x + 6, r.y + 3, text, state == 1 ? LIT_INK : state == 2 ? GREY_INK : BOX_INK);
  if (state != 2) o.buttons.push_back({r.x, r.y, r.w, r.h, b});
}

// Packs the button and its value into the pair that on_report later unpacks for rep_click.
Btn rep(RepBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Rep, b, v); }

std::uint8_t shown_slot(const RepUi& u, const sim::world::World& w) {
  // With no gang picked the panel shows the player's own.
  return u.gang.value_or(static_cast<std::uint8_t>(compose::player_slot(w)));
}

std::optional<std::uint8_t> open_tab(const RepUi& u) {
  // u.tab keeps its number after the tab closes, so it counts only together with tab_open.
  return u.tab_open ? std::optional<std::uint8_t>(u.tab) : std::nullopt;
}

// The verbs of the selected category, one row each.
void verbs(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const RepUi& u = o.reports.ui;
  if (!u.cat_open) return;
  const Recs& r = Recs::layout();
  const auto group = hotkeys::verb_group(u.cat);
  // The states lie in four groups of eight, one group per category: category 2, verb 3 is index
  // 19. State 2 greys a row and the rest are drawn plain, so no verb is lit.
  const std::array<std::uint8_t, 32> states = orders::targets_for(o.orders, s)->verb_states();
  for (std::size_t v = 0; v < group.size(); ++v) {
    const gfx::Rect row = at(o, {r.body_x, r.body_y + static_cast<std::int32_t>(v) * (r.line + 4), r.body_w, r.line + 2});
    const std::uint8_t state = states[8u * u.cat + v] == 2 ? 2 : 0;
    // The value sent is the verb's place within its category, not the order itself.
    box(o, f, &art, row, orders::label(group[v]), state, rep(RepBtn::Verb, static_cast<std::int64_t>(v)));
  }
}

// The open entry's card: what it reports, its person pager and its buttons.
void card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const RepUi& u = o.reports.ui;
  const sim::world::World& w = s.world;
  const Recs& r = Recs::layout();
  const std::int32_t x = r.body_x + o.origin.first;
  std::int32_t y = r.body_y + o.origin.second;
  const auto line = [&](std::string_view t) {
    f.text_run(art, x, y, t, LINE_INK);
    y += r.line;
  };
  const std::size_t n = u.list->size();
  line(base::cat(TAB_NAMES[std::min<std::size_t>(u.tab, TABS - 1)], " ", u.selection + 1, " of ", n));
  const auto& entries = w.game.report.entries;
  // A selection past the list's end becomes UINT32_MAX, which fails the range test below just as
  // an index does when the report has shrunk. Both end in the "no longer in the report" line.
  const std::uint32_t entry = u.selection < n ? (*u.list)[u.selection] : UINT32_MAX;
  std::int32_t bx = x;
  const auto button = [&](std::string_view t, Btn b) {
    const std::int32_t bw = gfx::Frame::text_width(art, t) + 12;
    box(o, f, &art, {bx, y, bw, 18}, t, 0, b);
    bx += bw + 4;
  };
  if (entry >= entries.size()) {
    line("(no longer in the report)");
  } else {
    const report::Entry& e = entries[entry];
    if (const report::ReportObject* order = order_in(e)) {
      for (const std::string& row : job_card_rows(w, entry_view(w, entry), *order, true))
        if (!row.empty()) line(row);
    } else {
      line(entry_text(e));
    }
    if (const std::size_t items = item_count(e)) {
      // The clamp keeps a person number left over from a longer entry inside this one's items;
      // `items` is above zero here, so items - 1 cannot wrap.
      const auto& it = std::get<report::WithObject>(e.data).items[std::min<std::size_t>(u.extra, items - 1)];
      // The id is stored low byte first: 0x34, 0x12, 0, 0 gives 0x1234, shown as #4660.
      const std::uint32_t id = static_cast<std::uint32_t>(it[0] | it[1] << 8 | it[2] << 16 | it[3] << 24);
      line(base::cat("Person ", u.extra + 1, " of ", items, ": #", id));
      button("<", rep(RepBtn::Prev2));
      button(">", rep(RepBtn::Next2));
      // `button` moves only bx, so a new row of buttons needs bx put back and y moved down by
      // hand.
      bx = x;
      y += 22;
    }
    // Kind 7 entries belong to the other gangs, so they get neither Retry nor Edit even when they
    // hold an order. This test also guards the order_in dereference below.
    const bool own = e.kind != 7 && order_in(e);
    // Up to four shortcuts into the list, labelled from 1 but sending positions from 0.
    if (u.tab == PRISONERS)
      for (std::size_t i = 0; i < n && i < 4; ++i) button(base::cat(i + 1), rep(RepBtn::Prisoner, static_cast<std::int64_t>(i)));
    if (u.tab == PRISONERS && n > 0) {
      bx = x;
      y += 22;
    }
    if (own && (u.tab == RETRIES || (order_in(e)->flags_lo & 0x40) != 0)) button("Retry", rep(RepBtn::Retry, entry));
    // Row 1 and the entry share one number: entry 3 sends 1 + 3 * 256 = 769.
    if (own) button("Edit", rep(RepBtn::Edit, edit_value(1, entry)));
  }
  if (u.tab == GANGS)
    for (std::size_t g = 0; g < w.gang_slots.size(); ++g) {
      // The gang rows start 22 below y, leaving the line at y free for Prev, Next and Close, which
      // are drawn after them. A row is lit only for a picked gang, not for the player's gang shown
      // by default.
      const gfx::Rect row = {x, y + 22 + static_cast<std::int32_t>(g) * (r.line + 4), r.body_w, r.line + 2};
      box(o, f, &art, row, views::plan::gang_name(w, static_cast<std::uint32_t>(g)), u.gang == g ? 1 : 0,
          rep(RepBtn::Gang, static_cast<std::int64_t>(g)));
    }
  button("Prev", rep(RepBtn::Prev));
  button("Next", rep(RepBtn::Next));
  button("Close", rep(RepBtn::Close));
}

}  // namespace

const Recs& Recs::layout() {
  // Built once, on the first call, and shared from then on.
  static const Recs r = [] {
    Recs out;
    // The lower part of the left leaf, below the lieutenant's card and
    // his squad: the mode buttons and the card's close box on one line,
    // the tabs or categories in two, the body below.
    out.reports = {64, 356, 80, 18};
    out.orders = {148, 356, 80, 18};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(TABS); ++i) out.tabs[i] = {64 + 110 * (i % 3), 378 + 20 * (i / 3), 106, 18};
    for (std::int32_t i = 0; i < 4; ++i) out.cats[i] = {64 + 165 * (i % 2), 378 + 20 * (i / 2), 161, 18};
    out.body_x = 64;
    out.body_y = 422;
    out.line = 14;
    out.body_w = 328;
    out.close = {376, 356, 18, 18};
    out.bar_x = 64;
    out.bar_y = 422;
    out.bar_h = 10;
    out.bar_max = 328;
    return out;
  }();
  return r;
}

void rep_tabs(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  RepUi& u = o.reports.ui;
  const sim::world::World& w = s.world;
  const Recs& r = Recs::layout();
  if (u.mode == 1) {
    for (std::uint8_t i = 0; i < 4; ++i)
      box(o, f, &art, at(o, r.cats[i]), CAT_NAMES[i], u.category_shown(i) ? 1 : 0, rep(RepBtn::Cat, i));
  } else if (u.mode == 0) {
    const std::array<std::uint32_t, TABS> counts = tab_counts(w, shown_slot(u, w));
    // An open tab with no entries left is closed before the states are worked out, and its card,
    // list and positions go with it, so rep_draw finds no card to show.
    if (u.tab_open && counts[std::min<std::size_t>(u.tab, TABS - 1)] == 0) {
      u.tab_open = false;
      u.card = false;
      u.list.reset();
      u.selection = 0;
      u.extra = 0;
    }
    const bool own = u.gang == compose::player_slot(w);
    // Once a gang is picked, tab 5 follows whose gang it is: lit for another gang, plain for the
    // player's own, greyed if empty.
    const std::array<std::uint8_t, TABS> states = tab_states(counts, open_tab(u), u.gang.has_value(), own);
    for (std::uint8_t i = 0; i < TABS; ++i) box(o, f, &art, at(o, r.tabs[i]), TAB_NAMES[i], states[i], rep(RepBtn::Tab, i));
  }
  box(o, f, &art, at(o, r.reports), "Reports", u.mode == 0 ? 1 : 0, rep(RepBtn::Reports));
  box(o, f, &art, at(o, r.orders), "Orders", u.mode == 1 ? 1 : 0, rep(RepBtn::Orders));
}

void rep_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  RepUi& u = o.reports.ui;
  if (o.faults.gu10 && u.mode == 0 && u.tab_open) {
    // With this fault flag on, the list is rebuilt at each draw, so the selection must be fitted
    // to it: selection 4 in a list now 3 long becomes 2. With it off the kept list may hold stale
    // indices, which the card checks for.
    u.list = tab_list(s.world, shown_slot(u, s.world), u.tab);
    if (u.list->empty()) {
      u.card = false;
      u.selection = 0;
    } else {
      u.selection = std::min<std::uint32_t>(u.selection, static_cast<std::uint32_t>(u.list->size() - 1));
    }
  }
  if (u.mode == 1) {
    verbs(o, f, art, s);
    return;
  }
  // The card dereferences u.list without a test of its own, so an unset list must stop here.
  if (u.mode != 0 || !u.card || !u.list) return;
  card(o, f, art, s);
}

void rep_draw_right(Organiser& o, gfx::Frame& f, session::Session&) {
  if (!o.reports.ui.card_open()) return;
  const gfx::Rect r = at(o, Recs::layout().close);
  f.fill(r.x, r.y, r.w, r.h, FILL);
  f.rect(r.x, r.y, r.w, r.h, BORDER);
  // Two diagonals make the cross, 4 pixels in from the edges. The width serves for both
  // directions, so the box has to be square.
  for (std::int32_t k = 4; k < r.w - 4; ++k) {
    f.fill(r.x + k, r.y + k, 1, 1, BORDER);
    f.fill(r.x + r.w - 1 - k, r.y + k, 1, 1, BORDER);
  }
  o.buttons.push_back({r.x, r.y, r.w, r.h, rep(RepBtn::Close)});
}

void rep_draw_column_none(Organiser& o, gfx::Frame& f, session::Session& s, std::int32_t column) {
  RepUi& u = o.reports.ui;
  // Column 0 draws nothing; it turns the orders mode back to reports and closes the category.
  if (column == 0) {
    if (u.mode == 1) {
      u.mode = 0;
      u.cat_open = false;
    }
    return;
  }
  if (column != 1 || u.mode != 0 || u.card) return;
  const Recs& r = Recs::layout();
  const std::array<std::uint32_t, TABS> counts = tab_counts(s.world, shown_slot(u, s.world));
  for (std::uint8_t i = 0; i < TABS; ++i) {
    if (counts[i] == 0) continue;
    // Eight pixels an entry, capped at 328, so 41 entries or more fill the bar. Empty tabs are
    // skipped but keep their row, since the height comes from i.
    const std::int32_t w = static_cast<std::int32_t>(std::min<std::uint32_t>(counts[i] * 8, static_cast<std::uint32_t>(r.bar_max)));
    const gfx::Rect bar = at(o, {r.bar_x, r.bar_y + i * (r.bar_h + 4), w, r.bar_h});
    f.fill(bar.x, bar.y, bar.w, bar.h, u.tab_open && u.tab == i ? FILL_LIT : FILL);
    o.buttons.push_back({bar.x, bar.y, bar.w, bar.h, rep(RepBtn::Tab, i)});
  }
}

}  // namespace game::organiser::reports
