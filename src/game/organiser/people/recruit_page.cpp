/*
 * Answers clicks on the category, scroll and demand buttons by changing the recruit state in
 * o.people. The table at the end pairs each button kind with its handler. No handler draws or
 * leaves the page, so a change shows when the page is next drawn.
 */
#include "game/organiser/people/recruit_page.hpp"

#include <algorithm>
#include <array>

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/session/session.hpp"

namespace game::organiser::people {

namespace {

using K = Btn::Kind;
using Sess = session::Session;

OrgOutcome on_category(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  State& p = o.people;
  p.rec_cat = static_cast<std::uint8_t>(b.a);
  p.rec_scroll = 0;
  p.chosen.reset();
  p.rec_preview.reset();
  return OrgOutcome::stay();
}

// Four rows up, or four down while a full page follows, else to the last four.
OrgOutcome on_scroll(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  State& p = o.people;
  // on_category stores the category uncapped, so the index is held to the last of the lists, 2,
  // here.
  const auto n = static_cast<std::int32_t>(rec_lists(s.world)[std::min<std::uint8_t>(p.rec_cat, 2)].size());
  std::int32_t& r = p.rec_scroll;
  if (b.a < 0)
    r -= 4;
  else
    r = r + 8 <= n ? r + 4 : n - 4;
  // With 10 rows the offset goes 0, 4, 6; with 3 rows n - 4 gives -1, which becomes 0 here.
  r = std::max(r, 0);
  p.rec_preview.reset();
  return OrgOutcome::stay();
}

OrgOutcome on_demand(Organiser& o, Sess&, const Btn&, std::int32_t, std::int32_t) {
  o.people.rec_pay = !o.people.rec_pay;
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 3> BUTTONS = {{
    {K::RecCat, on_category},
    {K::RecScroll, on_scroll},
    {K::RecPay, on_demand},
}};

}  // namespace

std::span<const ButtonRow> RecruitPage::buttons() { return BUTTONS; }

}  // namespace game::organiser::people
