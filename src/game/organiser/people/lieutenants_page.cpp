/*
 * Answers the button presses of the lieutenants page. BUTTONS pairs each button kind with its
 * handler, and buttons() hands the table out as a span. The handlers change the state in o.people
 * themselves or pass the press on to the panel, tab and action functions, and they all end with
 * stay().
 */
#include "game/organiser/people/lieutenants_page.hpp"

#include <algorithm>
#include <array>

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/roster.hpp"
#include "game/organiser/people/tabs.hpp"

namespace game::organiser::people {

namespace {

using K = Btn::Kind;
using Sess = session::Session;

// b.b is read as a lieutenant's id only when b.a doesn't name the pool.
OrgOutcome on_group(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  State& p = o.people;
  p.pool = b.a == static_cast<std::int64_t>(GroupKind::Pool);
  if (p.pool)
    p.shown.reset();
  else
    p.shown = static_cast<std::uint32_t>(b.b);
  p.scroll = 0;
  p.member_scroll = 0;
  return OrgOutcome::stay();
}

// Steps from a member's card to the squad list, and from there to the skills view. With neither
// the mark nor panel2 set, the press changes nothing.
OrgOutcome on_skills(Organiser& o, Sess& s, const Btn&, std::int32_t, std::int32_t) {
  const TabView& t = o.people.tabs[o.slot_ix(s)];
  if (t.marks[std::min<std::size_t>(t.row, 8)])
    show_squad(o, s);
  else if (t.panel2)
    show_skills(o, s);
  return OrgOutcome::stay();
}

// A skills value of 2 counts as off here. show_skills has the last word: without a card lieutenant
// it turns the 1 set here into 2.
OrgOutcome on_skills_mode(Organiser& o, Sess& s, const Btn&, std::int32_t, std::int32_t) {
  State& p = o.people;
  if (p.skills == 1) {
    p.skills = 0;
    p.prefer_skills = false;
    show_squad(o, s);
  } else {
    p.skills = 1;
    p.prefer_skills = true;
    show_skills(o, s);
  }
  return OrgOutcome::stay();
}

OrgOutcome on_team_tab(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  lt_select_tab(o, s, static_cast<std::uint32_t>(b.a));
  return OrgOutcome::stay();
}

// The target is dropped on entering and on leaving, so an old choice can't bring up the move
// button when swap mode comes on again.
OrgOutcome on_swap(Organiser& o, Sess&, const Btn&, std::int32_t, std::int32_t) {
  o.people.swap = !o.people.swap;
  o.people.swap_target.reset();
  return OrgOutcome::stay();
}

OrgOutcome on_swap_to(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  o.people.swap_target = static_cast<std::uint32_t>(b.a);
  return OrgOutcome::stay();
}

OrgOutcome on_move_hood(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  act(o, s, Act{Act::Kind::Give, b.a});
  return OrgOutcome::stay();
}

OrgOutcome on_mode(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  mode_click(o, s, static_cast<std::uint8_t>(b.a));
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 8> BUTTONS = {{
    {K::Group, on_group},
    {K::Skills, on_skills},
    {K::SkillsMode, on_skills_mode},
    {K::TeamLt, on_team_tab},
    {K::Swap, on_swap},
    {K::SwapTo, on_swap_to},
    {K::MoveHood, on_move_hood},
    {K::Mode, on_mode},
}};

}  // namespace

std::span<const ButtonRow> LieutenantsPage::buttons() { return BUTTONS; }

}  // namespace game::organiser::people
