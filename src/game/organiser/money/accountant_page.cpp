/*
 * Answers the presses of the buttons of kind Acc, which the map panel, the tax window and the
 * staff cards share. The BUTTONS row leads to on_acc and on to acc_button, which handles the map,
 * tab, pay and dismissal buttons itself and passes the others in range to job_card_btn. That
 * function and staff_card choose between the lawyer's and the accountant's variant by the current
 * page, with o.map_return_page standing in for it in job_card_btn while the maps page is open.
 */
#include "game/organiser/money/accountant_page.hpp"

#include <array>
#include <utility>

#include "game/commands/command.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/business_sheet.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"

namespace game::organiser::money {

// Both conditions are needed: on the lawyer's page with no card of his open, the press still goes
// to audit_btn.
void job_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value) {
  const bool lawyer = o.page == Page::Lawyer || (o.page == Page::Maps && o.map_return_page == Page::Lawyer);
  if (lawyer && o.money.law_card)
    law_card_btn(o, s, b, value);
  else
    audit_btn(o, s, b, value);
}

// The page decides before the person does: a lawyer shown on the accountant's page still gets the
// accountant's record. The index is checked against the store before the person's class is read.
// `evade` is cut to its low byte.
void staff_card(Organiser& o, gfx::Frame& f, gfx::Art& art, const session::Session& s, std::uint32_t person,
                std::int32_t evade) {
  const sim::world::World& w = s.world;
  const bool lawyer = o.page == Page::Lawyer || (o.page != Page::Accountant && person < w.objects.size() &&
                                                 w.obj(person).cls == sim::world::object::Class::Lawyer);
  const org_rec::StaffCard* r = lawyer ? o.installed.records().lawyer_card() : o.installed.records().accountant_card();
  if (r)
    people::staff_card(o, f, art, w, person, *r, static_cast<std::uint8_t>(evade), o.page == Page::Resources);
}

namespace {

using K = Btn::Kind;
using accountant::AccBtn;

void acc_button(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  const auto a = static_cast<AccBtn>(b.a);
  const std::optional<std::uint32_t> acc = accountant_of(s);
  switch (a) {
    // The value is the tool's index in the group that map_panel drew: 1 toggles the pick, 2
    // centres on the headquarters, and 0 ends the zoom.
    case AccBtn::MapTool:
      if (b.b == 1)
        maps::plan_pick_toggle(o, false);
      else if (b.b == 2)
        maps::plan_centre_hq(o, s);
      else
        o.reports.zoom = false;
      return;
    case AccBtn::MapOverlay:
      maps::overlay_press(o, s, static_cast<std::uint8_t>(b.b), o.page != Page::Maps);
      return;
    case AccBtn::MapExpand:
      o.page = Page::Maps;
      o.reports.enlarged = false;
      o.pages.roof_large = false;
      o.orders.clip_open = false;
      return;
    case AccBtn::MapClick: {
      // In the scaled layout map_panel pushed this button in enlarged coordinates while the view
      // keeps the layout's own, so the point is brought back before the plan is asked what lies
      // there.
      if (o.scaled) std::tie(x, y) = std::pair{unscale(x), unscale(y)};
      maps::plan_click(o, s, x, y);
      return;
    }
    case AccBtn::CloseTab:
      if (acc) o.close_staff_tab(s, false);
      return;
    case AccBtn::AuditOrder:
      audit_open(o, s);
      return;
    // A press on the card itself is taken here and does nothing, so it does not go on to the
    // default branch.
    case AccBtn::Card:
      return;
    case AccBtn::Vehicles:
      if (acc) people::ResourcesPage::enter(o, *acc, Page::Accountant);
      return;
    case AccBtn::Biz:
      biz_sheet(o, s, b.b, b.c);
      return;
    case AccBtn::Pay:
      staff_pay(o, s, o.money.acc_pay, acc);
      return;
    // Needs a lawyer and a chosen payroll entry, and is ignored while a law card is open. The
    // entry is read by the command before it is reset, and the payroll is opened again only after
    // the command, so that it is built from the changed state. If the clipboard then does not
    // open, the staff tab is closed too.
    case AccBtn::Fire: {
      const bool law_card =
          (o.page == Page::Lawyer || (o.page == Page::Maps && o.map_return_page == Page::Lawyer)) && o.money.law_card_kind();
      if (law_card) return;
      const std::optional<std::uint32_t> law = lawyer_of(s);
      if (!law || !o.money.payroll) return;
      (void)commands::apply(s, commands::CancelBribeOf{*law, *o.money.payroll});
      o.money.payroll.reset();
      o.orders.clip.open_payroll(s);
      if (!o.orders.clip.is_open) {
        o.orders.clip_second = false;
        o.close_staff_tab(s, o.page == Page::Lawyer);
        if (o.page == Page::Lawyer) o.money.law_side = 2;
      }
      return;
    }
    default:
      // The cast above accepts a number outside the enumeration, so the raw value is tested here.
      // Pay is the upper bound: a button numbered after it would need its own case or a new bound.
      if (b.a < 0 || b.a > static_cast<std::int64_t>(AccBtn::Pay)) {
        out_of_range();
        return;
      }
      job_card_btn(o, s, a, b.b);
      return;
  }
}

// Fits acc_button to the table's signature; whatever the press did, the organiser stays open.
OrgOutcome on_acc(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  acc_button(o, s, b, x, y);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> BUTTONS = {{{K::Acc, on_acc}}};

}  // namespace

// The span points at a constant with static storage, so it remains valid for the whole run.
std::span<const ButtonRow> AccountantPage::buttons() { return BUTTONS; }

}  // namespace game::organiser::money
