/*
 * Sends the drawing, entering, leaving and key handling of the accountant and lawyer pages to the
 * code of the page concerned, and turns two hotkeys into presses of matching buttons on the
 * screen.
 */
#include "game/organiser/base/money/family.hpp"

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/lawyer_page.hpp"
#include "game/organiser/money/lawyer_records.hpp"

namespace game::organiser::money {

void StaffPages::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) {
  if (p == Page::Lawyer)
    LawyerPage::draw(o, f, art, s);
  else
    AccountantPage::draw(o, f, art, s);
}

// Coming from the same page does nothing, so the entry code runs only on a real change of page.
void StaffPages::open(Organiser& o, session::Session& s, Page p, Page from) {
  if (from == p) return;
  if (p == Page::Accountant) acc_entry(o, s, false, 0);
  if (p == Page::Lawyer) law_entry(o, s, false, 0);
}

// The clipboard is marked shut only when drop_card reports true; the lawyer page's scroll goes
// back to 0 under the same condition and otherwise keeps its place.
void StaffPages::close(Organiser& o, session::Session&, Page p, Page to) {
  if (to == p) return;
  if (p == Page::Accountant && drop_card(*this, false)) o.orders.clip_open = false;
  if (p == Page::Lawyer && drop_card(*this, true)) {
    o.orders.clip_open = false;
    law_scroll = 0;
  }
}

std::optional<OrgOutcome> StaffPages::key(Organiser& o, session::Session& s, Page, const hotkeys::HotKey& k) {
  return clipboard_keys(o, s, k).value_or(OrgOutcome::stay());
}

// Empty for any key but the two handled here, which the pages' key() turns into a stay.
std::optional<OrgOutcome> clipboard_keys(Organiser& o, session::Session& s, const hotkeys::HotKey& k) {
  using HK = hotkeys::HotKey::Kind;
  using B = Btn::Kind;
  switch (k.kind) {
    case HK::Clipboard:
      return o.fire_on_screen(s, [](const Btn& b) { return b.kind == B::Clip && b.a == CLIP_OPEN; });
    case HK::Vehicles:
      // One key serves several pages, so the test accepts whichever of the three buttons is there.
      return o.fire_on_screen(s, [](const Btn& b) {
        return (b.kind == B::Acc && b.a == ACC_VEHICLES) || (b.kind == B::Mode && b.a == 1) ||
               (b.kind == B::Law && b.a == LAW_VEHICLES);
      });
    default:
      return std::nullopt;
  }
}

}  // namespace game::organiser::money
