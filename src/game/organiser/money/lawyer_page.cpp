/*
 * Answers the lawyer page's buttons and ties them to its draw. A click reaches on_law, which hands
 * it to law_button; that one handles the views, tabs, categories and crime paging itself and
 * passes the rest on to law_btn. Tabs belong to the reports view and categories to the orders
 * view, told apart by orders_view, and changing view closes the open tab first. What the handlers
 * leave in o.money, such as staff_tab, law_side and crime_kind, decides what the next draw shows.
 */
#include "game/organiser/money/lawyer_page.hpp"

#include <algorithm>
#include <array>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/money/lawyer.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/people/resources_page.hpp"
#include "game/session/session.hpp"
#include "sim/law/election_week.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace {

using K = Btn::Kind;
using lawyer::LawBtn;

void law_tab_button(Organiser& o, session::Session& s, std::optional<std::uint32_t> law, std::int64_t t);

void law_button(Organiser& o, session::Session& s, const Btn& b) {
  const auto l = static_cast<LawBtn>(b.a);
  // May be empty; the cases that need a lawyer test it before using its value.
  const std::optional<std::uint32_t> law = lawyer_of(s);
  switch (l) {
    case LawBtn::CloseTab:
      if (law) o.close_staff_tab(s, true);
      return;
    case LawBtn::Pay:
      staff_pay(o, s, o.money.law_pay, law);
      return;
    case LawBtn::Vehicles:
      if (law) people::ResourcesPage::enter(o, *law, Page::Lawyer);
      return;
    case LawBtn::Reports:
      if (!o.money.orders_view) return;
      // The clipboard is closed and the scroll reset only when drop_card reports true; the tab is
      // closed and the view changed either way.
      if (drop_card(o.money, true)) {
        o.orders.clip_open = false;
        o.money.law_scroll = 0;
      }
      o.close_staff_tab(s, true);
      o.money.orders_view = false;
      return;
    case LawBtn::Orders:
      if (o.money.orders_view) return;
      o.close_staff_tab(s, true);
      o.money.orders_view = true;
      // Comes back to the job shown last. law_view holds the position inside the queue, and closes
      // the card when the queue is empty.
      law_view(o.money, o.orders, s.world, false, 0, o.money.law_job_pos);
      return;
    case LawBtn::Tab:
      law_tab_button(o, s, law, b.b);
      return;
    case LawBtn::Cat: {
      if (!o.money.orders_view || !law || b.b < 0 || b.b > 3) return;
      const std::uint32_t slot =
          static_cast<std::uint32_t>(std::min<std::size_t>(s.world.player_gang, s.world.gang_slots.size() - 1));
      std::uint8_t kind = 25;
      if (b.b == 1) {
        kind = 26;
        const std::array<std::uint8_t, 11> states = load_police_kinds(o.money, s.world);
        // Starts on the first kind that is not off: states 2, 2, 0 give kind 2. If they are all 2
        // the choice is 0.
        const auto free = std::find_if(states.begin(), states.end(), [](std::uint8_t v) { return v != 2; });
        o.money.police_kind = free == states.end() ? 0 : static_cast<std::uint8_t>(free - states.begin());
      } else if (b.b == 2) {
        // A gang with lawyer_weeks left gets card 30 in this category, otherwise 27.
        kind = sim::week::gang_data(s.world, slot).lawyer_weeks != 0 ? 30 : 27;
      } else if (b.b == 3) {
        const auto race = sim::law::election_week::load(s.world);
        const std::uint32_t g = player_gang(s);
        // The first two slots of the race are passed over. The player's gang found among the
        // others gives card 29, otherwise 28.
        kind = std::any_of(race.slots.begin() + 2, race.slots.end(), [&](auto c) { return c == g; }) ? 29 : 28;
      }
      law_card_open(o.money, o.orders, s, *law, kind);
      return;
    }
    case LawBtn::Crime:
      // With a card of kind 26 open the key goes on to law_btn, which picks the police kind.
      // Otherwise it changes the crime list, which then starts again at its first entry.
      if (o.money.law_card_kind() == 26) break;
      if (o.money.crimes_view && o.money.crime_kind != b.b) {
        o.money.crime_kind = static_cast<std::uint8_t>(std::clamp<std::int64_t>(b.b, 0, 255));
        o.money.crime_pos = 0;
      }
      return;
    case LawBtn::Prev:
    case LawBtn::Next:
      // The legal view has its own paging in law_btn, so it is tested first; the crimes are paged
      // here.
      if (o.money.legal_view || !o.money.crimes_view) break;
      if (l == LawBtn::Prev) {
        o.money.crime_pos = std::max(0, o.money.crime_pos - 1);
      } else {
        static constexpr std::array<std::uint8_t, 11> TYPES = {17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28};
        // The entries are counted at each click: with 3 of them crime_pos stops at 2, and with
        // none it stays where it is. Kinds above 10 use the last type in the table.
        const std::size_t n = crime_entries(s.world, TYPES[std::min<std::size_t>(o.money.crime_kind, 10)]).size();
        if (static_cast<std::size_t>(o.money.crime_pos) + 1 < n) ++o.money.crime_pos;
      }
      return;
    default:
      // Codes outside the LawBtn range are reported; known ones not handled here fall through to
      // law_btn.
      if (b.a < 0 || b.a > static_cast<std::int64_t>(LawBtn::Vehicles)) {
        out_of_range();
        return;
      }
      break;
  }
  law_btn(o.money, s, l, b.b);
}

// Opens a report tab, or closes it when it is already open. The old tab is closed before the new
// number is stored, so close_staff_tab still sees the old one. Tabs 1 and 5 depend on the
// clipboard: if it did not open, the tab is closed again and does not stay lit with nothing to
// show.
void law_tab_button(Organiser& o, session::Session& s, std::optional<std::uint32_t> law, std::int64_t t) {
  if (o.money.orders_view) return;
  if (t < 0 || t > 5) {
    out_of_range();
    return;
  }
  if (o.money.staff_tab == t) {
    if (law) o.close_staff_tab(s, true);
    return;
  }
  o.close_staff_tab(s, true);
  o.money.staff_tab = static_cast<std::uint8_t>(t);
  switch (t) {
    case 0:
    case 3:
      o.money.tab_panel = true;
      o.money.law_side = 8;
      return;
    case 1:
      // The focus is noted before the clipboard is opened, as opening it could change the answer.
      o.money.clip_had_focus = editor_focus(o);
      o.orders.clip.open_squealers(s);
      if (!o.orders.clip.is_open)
        o.close_staff_tab(s, true);
      else
        o.money.clip_pos = 0;
      return;
    case 2: {
      o.money.crimes_view = true;
      const std::array<std::uint32_t, 11> counts = crime_counts(s.world);
      // Opens on the first category that has crimes: counts 0, 0, 4 give 2. With no crimes at all
      // it is 0.
      const auto first = std::find_if(counts.begin(), counts.end(), [](std::uint32_t c) { return c != 0; });
      o.money.crime_kind = first == counts.end() ? 0 : static_cast<std::uint8_t>(first - counts.begin());
      o.money.crime_pos = 0;
      return;
    }
    case 4:
      legal_open(o.money, s);
      return;
    default:
      o.orders.clip.open_payroll(s);
      if (!o.orders.clip.is_open)
        o.close_staff_tab(s, true);
      else
        o.money.law_side = 4;
      return;
  }
}

OrgOutcome on_law(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  law_button(o, s, b);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> BUTTONS = {{{K::Law, on_law}}};

}  // namespace

std::span<const ButtonRow> LawyerPage::buttons() { return BUTTONS; }

void LawyerPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) { lawyer_page(o, f, art, s); }

}  // namespace game::organiser::money
