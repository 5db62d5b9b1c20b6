// The lieutenants page, and the team-name field and dragged portrait that
// end the lieutenants and recruit pages.
#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/compositor.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/orders/card_panels.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/organiser/people/lieutenants_page.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/organiser/base/reports/panel.hpp"
#include "game/session/session.hpp"
#include "sim/people/hoods.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser {

namespace {

using compose::Id;
using sim::world::object::Class;

// Clip edges are stored in surface pixels while the page is laid out in larger units, so a scaled
// frame needs its edges shrunk first.
std::int32_t clip640(std::int32_t v, bool scaled) { return scaled ? gfx::wrap32(gfx::scale_down(v)) : v; }

// The map panel of the lieutenants page.
void map_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  if (o.people.side_panel == 2)
    money::acc_map(o, f, art, s);
  else
    maps::roof_page(o, f, art, s, 0);
}

// "Swap mode" and the move row right of the bottom title.
void bottom_rows(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  // Trailing spaces are cut before measuring, or the rows would stand further right than the
  // visible end of the title.
  std::string t = frame_title(s, o.status);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Texts are measured in the surface's pixels; the rows stand in layout units.
  auto width = [&](std::string_view text) {
    const std::int32_t px = gfx::Frame::text_width(art, text);
    return f.scaled640 ? gfx::wrap32(gfx::scale_up(px)) : px;
  };
  const std::int32_t tw = width(t);
  // The rows move with the title's length. The clip cuts them off at ox + 372, so a long title
  // cannot push them into the right half of the page. The caller's clip is put back at the end.
  const gfx::Clip saved = f.clip;
  const auto [ox, oy] = o.origin;
  f.set_clip(ox + 60, oy + 548, ox + 372, oy + 580);
  const std::string swap = "Swap mode";
  // Each row is its text plus 6 wide. With a title 100 wide and "Swap mode" 60 wide, the swap row
  // starts at ox + 178, is 66 wide, and the move row starts at ox + 250.
  const std::int32_t x1 = ox + tw + 78, w1 = width(swap) + 6;
  o.row(f, art, x1, oy + 558, w1, swap, o.people.swap, Btn::of(Btn::Kind::Swap));
  // The move row appears only when there is a move to offer. A hood's name is added for MoveHood
  // alone; other kinds of move show the bare words.
  if (const std::optional<Btn> mv = people::move_btn(o, s.world)) {
    std::string text = "Move to ";
    if (mv->kind == Btn::Kind::MoveHood) text += people::short_name(s.world, static_cast<Id>(mv->a));
    o.row(f, art, x1 + w1 + 6, oy + 558, width(text) + 6, text, o.held == *mv, *mv);
  }
  f.clip = saved;
}

// Draws the page around a lieutenant's card that the caller has already drawn. The rest of the
// left side comes first, then one of several right halves, and at last the pay view, which needs
// the flag and person returned by the first step.
void card_view(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id lt) {
  const people::LeftRest rest = people::lt_left_rest(o, f, art, s, lt, Btn::Kind::Person);
  const std::size_t lts = compose::lieutenants(s.world).size();
  // Read before the calls below, which may change the orders state. The bottom rows thus stay away
  // in a frame that began with the card open, even if it is closed by the end.
  const bool card_was_open = o.orders.card_open;
  orders::clip_draw(o, f, art);
  money::biz_draw(o, f, art);
  // Has three states: empty when no job card is open, false when jobcard_draw did not take its
  // recorded layout, and true when it did.
  std::optional<bool> card_panels;
  if (o.orders.card_open) card_panels = orders::jobcard_draw(o, f, art, s, false);
  // hoods_right_rec draws the list and reports whether it did so, and is reached only with no job
  // card open and the pool showing. When it succeeds, the rest of the right half is skipped.
  const bool right_hoods = !o.orders.card_open && o.people.pool && people::hoods_right_rec(o, f, art, s);
  if (!right_hoods) {
    // An empty optional does not compare equal to false, so with no card open this goes to the
    // map. Testing with ! would give the same words a different meaning and show the orders panel
    // instead.
    if (card_panels == false)
      orders::orders_panel(o, f, art, s, o.page_box[3], o.page_box[1]);
    else
      map_panel(o, f, art, s);
    reports::rep_draw_right(o, f, s);
    if (card_panels == true) orders::card_panels_draw(o, f, art, s, false);
    // The swap and move rows need at least two lieutenants and a bottom edge free of the job card,
    // the clipboard and the business panel.
    if (o.faults.gu3 && lts >= 2 && !card_was_open && o.installed.org_art(o) && !o.orders.clip_open && !orders::biz_panel_shown(o.orders))
      bottom_rows(o, f, art, s);
  }
  people::lt_pay_draw(o, f, s, lt, rest.flag, rest.person);
}

void tab_view(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, const org_art::OrgArt& oa,
              const org_rec::LtTabs& tabs) {
  // The record for each surface size has its own number of tabs, and draw_group gets one state for
  // each. State 2 is the one the recruit page gives to a category with nobody in it.
  const std::size_t n = f.scaled640 ? tabs.tab_group.h640.count : tabs.tab_group.h800.count;
  const std::vector<std::uint8_t> states(n, 2);
  org_rec::draw_group(f, oa, tabs.tab_group, states, o.origin.first, o.origin.second);
  // No lieutenant's card is shown in this view, so an edit begun on one is dropped before the
  // reports are drawn. -1 stands for no entry and no field.
  if (o.reports.edit || o.reports.edit_entry >= 0 || o.reports.edit_field >= 0) {
    o.reports.edit.reset();
    o.reports.edit_entry = -1;
    o.reports.edit_field = -1;
  }
  reports::rep_draw_column_none(o, f, s, 0);
  orders::clip_button(o, f);
  people::mode_group(o, f, s);
  reports::rep_draw(o, f, art, s);
  reports::rep_draw_column_none(o, f, s, 1);
  orders::clip_draw(o, f, art);
  // A drawn hood list fills the right half, so the map and the right-hand reports must not follow
  // it.
  if (o.people.pool && people::hoods_right_rec(o, f, art, s)) return;
  map_panel(o, f, art, s);
  reports::rep_draw_right(o, f, s);
}

// An empty label is shown as "?" so that the row still has a name. The text is copied into a
// string of its own for the caller.
std::string staff_label(std::uint32_t va) {
  const std::string_view t = formats::tables::ui_text::exe(va);
  return t.empty() ? std::string("?") : std::string(t);
}

// Keeps what is drawn inside the column [x0, x0 + width) of the page (in
// layout units) while it lives, within the clip it found.
struct ColumnClip {
  // Held by reference, so the frame must outlive the guard.
  gfx::Frame& f;
  gfx::Clip was;
  ColumnClip(gfx::Frame& frame, std::int32_t x0, std::int32_t width) : f(frame), was(frame.clip) {
    // The right edge is summed in 64 bits before it is wrapped, so the addition itself cannot
    // overflow.
    const std::int32_t a = clip640(x0, f.scaled640), b = clip640(gfx::wrap32(std::int64_t{x0} + width), f.scaled640);
    f.clip.x0 = std::max(was.x0, a);
    // The right edge never falls left of the left one. With an old clip of 100 to 200 and a column
    // of 250 to 300, both edges become 250 and nothing is drawn, instead of the range being turned
    // round.
    f.clip.x1 = std::max(f.clip.x0, std::min(was.x1, b));
  }
  ~ColumnClip() { f.clip = was; }
  // A copy would put the old clip back a second time, perhaps after another clip had been set.
  ColumnClip(const ColumnClip&) = delete;
  ColumnClip& operator=(const ColumnClip&) = delete;
};

// The page as text. With art it is one wide column, with the squad under the lieutenants and the
// map on the right; without art the squad has the second column and a person's details stand on
// the right.
void text_view(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, bool with_art,
               std::optional<Id> selected) {
  const sim::world::World& w = s.world;
  const auto& pb = o.page_box;
  const std::int32_t x = pb[0], y = pb[1];
  // The wide column spans two page columns and the gap of 8: two of 150 make 308.
  const std::int32_t width = with_art ? 2 * pb[2] + 8 : pb[2];
  const std::int32_t x2 = with_art ? x : pb[0] + pb[2] + 8;
  const std::optional<Id> gang = compose::gang_object(w);
  const std::uint32_t slot = compose::player_slot(w);

  const std::int32_t size = gang ? sim::people::hoods::slot_size(w, slot) : 0;
  const std::int32_t bill = gang ? sim::people::hoods::wage_bill(w, *gang) : 0;
  // Held in an optional so that the clip can be ended and started anew partway through the method.
  // The guard cannot be copied, so it is built in place.
  std::optional<ColumnClip> column(std::in_place, f, x - 2, width);
  f.text(art, x, y, base::cat(size, " people, wages $", bill));

  // Shows the first person of the list, or "none" when it is empty, which also keeps front() from
  // being called on an empty list.
  auto staff = [&](std::string_view list, std::string_view label, std::int32_t ry) {
    const auto ids = compose::list_of(w, gang, list);
    if (ids.empty()) {
      f.text(art, x, ry, base::cat(label, ": none"));
      return;
    }
    const Id p = ids.front();
    o.row(f, art, x, ry, width, base::cat(people::short_name(w, p), " ", compose::wage_text(w, p)), o.people.chosen == p,
          Btn::person(p));
  };
  staff(sim::world::link_names::ACCOUNTANT, staff_label(formats::exe_addr::STAFF_ACCOUNTANT_LABEL), y + 18);
  staff(sim::world::link_names::LAWYER, "Lawyer", y + 32);

  std::int32_t r = y + 50;
  for (const Id lt : compose::lieutenants(w)) {
    o.row(f, art, x, r, width,
          base::cat(people::short_name(w, lt), " (", compose::squad_count(w, lt), ") ", compose::wage_text(w, lt)),
          o.people.shown == lt, Btn::person(lt));
    r += 14;
  }
  const std::vector<Id> pool = compose::pool(w);
  // The pool row is lit when no lieutenant is shown, which is also when the list below falls back
  // to the pool.
  o.row(f, art, x, r + 4, width, base::cat("Gangster pool (", pool.size(), ")"), !o.people.shown,
        Btn::sub(Btn::Kind::Group, GroupKind::Pool));
  if (const auto biz = compose::list_of(w, gang, sim::world::link_names::GANGSTERS); !biz.empty())
    f.text(art, x, r + 18, base::cat("Running businesses: ", biz.size()));

  column.reset();

  // With art the heading follows the rows above. Three lieutenants leave r at y + 50 + 42 = y +
  // 92, so it stands at y + 132.
  const std::int32_t hy = with_art ? r + 40 : pb[1];
  column.emplace(f, x2 - 2, width);
  if (o.people.shown) {
    const std::vector<Id> members = compose::squad(w, *o.people.shown);
    f.text(art, x2, hy, base::cat("Squad of ", people::short_name(w, *o.people.shown)));
    people::people_list(o, f, art, w, members, x2, hy + 18, width);
  } else {
    f.text(art, x2, hy, "No squad yet");
    people::people_list(o, f, art, w, pool, x2, hy + 18, width);
  }
  // The panel on the right lies outside the column, so the clip must end before it is drawn.
  column.reset();

  // An open job card brings up the orders panel with or without art. Otherwise the details go with
  // the page without art, and the map with the other.
  if (!with_art || o.orders.card_open) {
    if (o.orders.card_open) {
      orders::orders_panel(o, f, art, s, pb[3], pb[1]);
    } else {
      people::details(o, f, art, s, pb[3], pb[1]);
      if (selected)
        o.button(f, art, pb[3], pb[4] - 24, "Orders...", false, Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Open, 1));
    }
  } else {
    map_panel(o, f, art, s);
  }
}

}  // namespace

// Tries the lieutenant's card, then the tabs, then the text page. lt_card both draws and reports
// success, so a card that cannot be drawn falls through to text; the tabs are left for the case
// where no lieutenant is selected.
void people::LieutenantsPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const std::optional<Id> lt = oa ? people::card_lt(o.people, s.world) : std::nullopt;
  if (lt && people::lt_card(o, f, art, s, *lt, false)) {
    card_view(o, f, art, s, *lt);
  } else if (const org_rec::LtTabs* tabs = oa && !lt ? o.installed.records().lt_tabs() : nullptr) {
    tab_view(o, f, art, s, *oa, *tabs);
  } else {
    // Without art lt was left empty above, so the selection is looked up again here for the text
    // page.
    text_view(o, f, art, s, oa != nullptr, oa ? lt : people::card_lt(o.people, s.world));
  }
  compose::shared_end(o, f, art, s);
}

// Must be the last drawing step of a page, so that the dragged portrait lies over all of it.
void compose::shared_end(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  // The request is taken and cleared in one step, even when there is no art to draw it with, so it
  // lasts for one draw and must be made again.
  const std::optional<Id> team = std::exchange(o.people.team_request, std::nullopt);
  if (team && oa) people::team_line(o, f, art, s, *team);
  if (!o.drag.started || !oa) return;
  const sim::world::World& w = s.world;
  const Id p = o.drag.person;
  // The person may have gone or died since the drag began, so the object is looked up afresh and
  // nothing is drawn for them.
  const auto* obj = w.objects.get(p);
  if (!obj || w.is_dead(p)) return;
  switch (obj->cls) {
    case Class::Accountant:
    case Class::Lawyer:
    case Class::Gangster:
    case Class::Hood:
    case Class::Lieutenant:
      break;
    default:
      return;
  }
  f.clip_all();
  // The mouse is in surface pixels and the portrait is placed in layout units, so a scaled page
  // converts first. Taking off 40 puts the middle of the 80 by 80 portrait at the pointer: 300,
  // 200 gives a corner at 260, 160.
  auto [mx, my] = o.mouse;
  if (o.scaled) {
    mx = gfx::wrap32(gfx::scale_up(mx));
    my = gfx::wrap32(gfx::scale_up(my));
  }
  portrait(o, f, w, p, mx - 40, my - 40);
}

}  // namespace game::organiser
