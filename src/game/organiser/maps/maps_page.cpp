/*
 * Carries out the buttons of the map panel that the pages share. Each button holds its MapBtn in a
 * and a detail in b; map_button switches on the first and mostly just changes page and panel
 * fields, which later drawing follows. Expand goes to the maps page with the rooftop enlarged, and
 * pressed there it uses map_return_page to find the way back. Clicks on the rooftop itself go on
 * to roof_click, and the outcome is to stay in the organiser.
 */
#include "game/organiser/maps/maps_page.hpp"

#include <array>
#include <utility>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"

namespace game::organiser::maps {

namespace {

using K = Btn::Kind;
using ltmap::MapBtn;

void map_button(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  switch (static_cast<MapBtn>(b.a)) {
    case MapBtn::Tool:
      // Detail 2 centres the roof on the headquarters and 0 swaps the rooftop for the plan; other
      // values do nothing.
      if (b.b == 2) {
        roof_centre_hq(o, s);
      } else if (b.b == 0) {
        switch (o.page) {
          case Page::Maps:
            o.reports.enlarged = false;
            break;
          case Page::Lawyer:
            o.reports.zoom = false;
            o.money.law_side = 2;
            break;
          case Page::Gangs:
            o.reports.zoom = false;
            // gangs_map keeps the map up and gangs_plan picks the plan over the rooftop, so both
            // are set.
            o.people.gangs_map = o.people.gangs_plan = true;
            break;
          case Page::Accountant:
            o.reports.zoom = false;
            o.money.acc_side = 2;
            break;
          default:
            o.people.side_panel = 2;
            o.tail_pending = true;
            break;
        }
      }
      return;
    case MapBtn::Overlay:
      overlay_press(o, s, static_cast<std::uint8_t>(b.b), o.page == Page::Maps);
      return;
    case MapBtn::Expand:
      // The rooftop form enlarged onto the maps page, and back.
      if (o.page != Page::Maps) {
        o.page = Page::Maps;
        o.reports.enlarged = true;
        o.pages.roof_large = true;
        o.orders.clip_open = false;
        return;
      }
      // Pressed on the maps page, the button undoes the enlarging before it chooses the page to
      // return to.
      o.reports.enlarged = false;
      o.pages.roof_large = false;
      o.reports.zoom = false;
      switch (o.map_return_page) {
        case Page::Accountant:
          o.page = Page::Accountant;
          // Side 4 is the rooftop, so the page comes back with the form that had been enlarged.
          money::acc_entry(o, s, true, 4);
          break;
        case Page::Gangs:
          o.page = Page::Gangs;
          o.people.gangs_map = true;
          o.people.gangs_plan = false;
          break;
        case Page::Lawyer:
          o.page = Page::Lawyer;
          money::law_entry(o, s, true, 4);
          break;
        // A return page without a case of its own leads to the lieutenants.
        default:
          o.page = Page::Lieutenants;
          o.people.side_panel = 4;
          break;
      }
      return;
    case MapBtn::Client:
      if (o.scaled) std::tie(x, y) = std::pair{unscale(x), unscale(y)};
      roof_click(o, s, x, y);
      return;
  }
  // Each case returns, so only a value outside MapBtn gets here.
  out_of_range();
}

OrgOutcome on_map_panel(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  map_button(o, s, b, x, y);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> PANEL_BUTTONS = {{{K::LtMap, on_map_panel}}};

}  // namespace

std::span<const ButtonRow> MapPanel::buttons() { return PANEL_BUTTONS; }
// The maps page adds no rows of its own; the shared panel's row covers its map buttons.
std::span<const ButtonRow> MapsPage::buttons() { return {}; }

}  // namespace game::organiser::maps
