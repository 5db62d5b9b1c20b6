/*
 * Passes draw, open, close and key events to the people pages according to the page. Opening and
 * closing compare the page left with the page entered, so state is reset on a change of page and
 * not on each draw.
 */
#include "game/organiser/base/people/family.hpp"

#include "game/organiser/base/money/family.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "game/organiser/people/gangs_page.hpp"
#include "game/organiser/people/lieutenants_page.hpp"
#include "game/organiser/people/recruit_page.hpp"

namespace game::organiser::people {

void PeoplePages::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) {
  switch (p) {
    case Page::Recruit: RecruitPage::draw(o, f, art, s); return;
    case Page::Gangs: GangsPage::draw(o, f, art, s); return;
    case Page::Resources: ResourcesPage::draw(o, f, art, s); return;
    default: LieutenantsPage::draw(o, f, art, s); return;
  }
}

void PeoplePages::open(Organiser& o, session::Session&, Page p, Page from) {
  if (p == Page::Lieutenants && from >= 2) {
    // From the enlarged map the page opens with side panel 4 and the zoom is ended; otherwise it
    // opens with panel 2.
    if (from == Page::Maps && o.reports.enlarged) {
      side_panel = 4;
      o.reports.zoom = false;
    } else {
      side_panel = 2;
    }
    o.tail_pending = true;
  }
  // Opening Gangs from itself keeps both switches.
  if (p == Page::Gangs && from != p) gangs_map = gangs_plan = false;
}

void PeoplePages::close(Organiser& o, session::Session& s, Page p, Page to) {
  // Moving from Lieutenants to Recruit sends the click, the way back does not.
  if ((p == Page::Lieutenants || p == Page::Recruit) && to != Page::Lieutenants)
    orders::ord_click(o, s, orders::OrdBtn::Open, 0);
}

std::optional<OrgOutcome> PeoplePages::key(Organiser& o, session::Session& s, Page p, const hotkeys::HotKey& k) {
  using HK = hotkeys::HotKey::Kind;
  using B = Btn::Kind;
  // No result here means the key was not handled; the other pages answer every key, if only with
  // `stay`.
  if (p == Page::Gangs) return std::nullopt;
  if (std::optional<OrgOutcome> out = money::clipboard_keys(o, s, k)) return out;
  switch (k.kind) {
    case HK::LtTab:
      // The first entry with the slot decides, and one without a button does nothing.
      for (const auto& [slot, btn] : o.tab_keys)
        if (slot == k.a) return btn ? o.fire(s, *btn, 0, 0) : OrgOutcome::stay();
      return OrgOutcome::stay();
    case HK::Hoods:
      return o.fire_on_screen(s, [](const Btn& b) { return b.kind == B::Mode && b.a == 0; });
    case HK::Mode2:
      return o.fire_on_screen(s, [](const Btn& b) { return b.kind == B::Mode && b.a == 2; });
    default:
      return OrgOutcome::stay();
  }
}

}  // namespace game::organiser::people
