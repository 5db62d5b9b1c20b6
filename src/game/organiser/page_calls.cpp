/*
 * Fills the table of callables through which the organiser's drawing reaches the page painters.
 * `standard` starts from an empty table and two helpers assign the entries. Painters whose
 * parameters fit are stored directly; the others go through small lambdas that capture nothing and
 * adapt the arguments. A new entry in the table must be assigned here too, as calling an empty
 * `std::function` throws.
 */
#include "game/organiser/page_calls.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/map_drags.hpp"
#include "game/organiser/maps/panels.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/business_card.hpp"
#include "game/organiser/money/business_sheet.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/money/lawyer.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/money/legal.hpp"
#include "game/organiser/orders/card_panels.hpp"
#include "game/organiser/orders/card_state.hpp"
#include "game/organiser/orders/clipboard.hpp"
#include "game/organiser/orders/clipboard_records.hpp"
#include "game/organiser/orders/clipboard_window.hpp"
#include "game/organiser/orders/commands.hpp"
#include "game/organiser/orders/job_card.hpp"
#include "game/organiser/orders/knowledge.hpp"
#include "game/organiser/orders/map_pick.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/targets.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/organiser.hpp"
#include "game/organiser/pages/launch.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/people/cards.hpp"
#include "game/organiser/people/drag_pictures.hpp"
#include "game/organiser/people/gangs.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/known.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/organiser/people/roster.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/organiser/people/trades.hpp"
#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/plans/areas.hpp"

namespace game::organiser {

namespace {

// What the frame's drawing asks of pages not built yet.
void frame_calls(PageCalls& c) {
  c.compose_options = &pages::options_page;
}

void add_painters(PageCalls& c) {
  using Sess = session::Session;
  using F = gfx::Frame;
  using A = gfx::Art;
  using Id = std::uint32_t;
  // The table passes flags such as `locked` as integers and the painter takes a bool: 0 is false
  // and any other value, negative ones included, is true. The job card and card panels treat
  // `spread` the same way.
  c.lt_card = [](Organiser& o, F& f, A& a, Sess& s, Id lt, std::int32_t locked) {
    return people::lt_card(o, f, a, s, lt, locked != 0);
  };
  c.lt_left_rest = people::lt_left_rest;
  c.lt_pay_draw = people::lt_pay_draw;
  c.clip_draw = orders::clip_draw;
  c.jobcard_draw = [](Organiser& o, F& f, A& a, Sess& s, std::int32_t spread) {
    return orders::jobcard_draw(o, f, a, s, spread != 0);
  };
  c.card_panels_draw = [](Organiser& o, F& f, A& a, Sess& s, std::int32_t spread) {
    orders::card_panels_draw(o, f, a, s, spread != 0);
  };
  c.hoods_right_rec = people::hoods_right_rec;
  c.orders_panel = orders::orders_panel;
  c.acc_map = [](Organiser& o, F& f, A& art, Sess& s) { money::acc_map(o, f, art, s); };
  c.roof_page = maps::roof_page;
  c.clip_button = orders::clip_button;
  c.mode_group = people::mode_group;
  c.people_list = people::people_list;
  c.details = people::details;
  c.resources = people::resources;
  c.gangs_rec = [](Organiser& o, F& f, A& a, Sess& s) { return people::gangs_rec(o, f, a, s); };
  // The table hands over the whole session, while this function needs only its world.
  c.gangs_ids = [](Organiser& o, Sess& s) { return people::gangs_ids(o, s.world); };
  // The painter's last argument is fixed to false here, so callers of the table cannot choose it.
  c.hood_list_rec = [](Organiser& o, F& f, A& a, Sess& s, std::span<const Id> ids) {
    return people::hood_list_rec(o, f, a, s, ids, false);
  };
  c.rec_category = people::rec_category;
  c.skill_bars = people::skill_bars;
  c.lawyer = money::lawyer_page;
  // The accountant's card on page 2, the lawyer's on page 4, the holder's
  // kind's, locked, on the resources page.
  c.staff_card = [](Organiser& o, F& f, A& a, Sess& s, Id p, std::int32_t evade) {
    // The lawyer's page takes the lawyer card whatever the person's class, and the accountant's
    // page never does. On other pages the class of `p` decides, and an index past the objects
    // falls back to the accountant card. For example, a lawyer shown on the resources page gets
    // the lawyer card.
    const bool lawyer = o.page == Page::Lawyer ||
                        (o.page != Page::Accountant && p < s.world.objects.size() &&
                         s.world.obj(p).cls == sim::world::object::Class::Lawyer);
    // Either record may be null, and then no card is drawn.
    const org_rec::StaffCard* r = lawyer ? o.installed.records().lawyer_card() : o.installed.records().accountant_card();
    // `evade` is narrowed to eight bits, so it has to lie within 0 to 255; 256 would arrive as 0.
    // The last argument is true on the resources page alone.
    if (r) people::staff_card(o, f, a, s.world, p, *r, static_cast<std::uint8_t>(evade), o.page == Page::Resources);
  };
  c.officer_draw = money::officer_draw;
  c.portrait = organiser::portrait;
}

}  // namespace

// Returns a new table by value on each call, so replacing an entry in one leaves the others as
// they were.
PageCalls PageCalls::standard() {
  PageCalls c;
  frame_calls(c);
  add_painters(c);
  return c;
}

}  // namespace game::organiser
