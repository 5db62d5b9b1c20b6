/*
 * Handles presses on the gangs page: the handlers change the page state in o.people, set the
 * status line or send a command, and the drawing code reads that state back. Dispatch goes through
 * one table that pairs a button kind with its handler. An open informer offer is kept only as the
 * informer's index and the nine ticks, so accepting works out the price anew from them. The skill
 * and scroll handlers also serve the hood list outside this page and pick their fields by o.page.
 */
#include "game/organiser/people/gangs_page.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/commands/command.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/informers.hpp"
#include "game/organiser/people/known.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using K = Btn::Kind;
using Sess = session::Session;

OrgOutcome on_offer(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  // b.b indexes STANCES() and b.a is a gang slot, so both are checked before they are narrowed by
  // the casts below.
  if (b.b < 0 || b.b > 4 || b.a < 0 || b.a > 7) return out_of_range();
  if (s.world.gang_slots.empty()) return OrgOutcome::stay();
  (void)commands::apply(s, commands::SetOffer{player_gang(s), static_cast<std::uint32_t>(b.a), static_cast<std::uint8_t>(b.b)});
  o.status = "Offer to " + views::plan::gang_name(s.world, static_cast<std::uint32_t>(b.a)) + ": " +
             STANCES()[static_cast<std::size_t>(b.b)];
  return OrgOutcome::stay();
}

OrgOutcome on_gang_tab(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  State& p = o.people;
  // A press on the tab already shown keeps the scroll, except while an informer is chosen: then
  // the same tab has to close the informer panel.
  if (p.gangs_tab == b.a && !p.informer) return OrgOutcome::stay();
  p.gangs_tab = static_cast<std::uint8_t>(b.a);
  p.gangs_scroll = 0;
  p.informer.reset();
  return OrgOutcome::stay();
}

OrgOutcome on_gangs_map(Organiser& o, Sess& s, const Btn&, std::int32_t, std::int32_t) {
  State& p = o.people;
  const bool was = p.gangs_map;
  p.gangs_map = !p.gangs_map;
  p.gangs_plan = false;
  // Only switching the map off repairs the choice: a chosen person who is still listed stays,
  // otherwise the first one shown is taken. An empty list leaves the choice as it was.
  if (was && !p.gangs_map) {
    const std::vector<std::uint32_t> shown = gangs_shown(o.people, s.world);
    if (!shown.empty() && (!p.chosen || std::find(shown.begin(), shown.end(), *p.chosen) == shown.end()))
      p.chosen = shown.front();
  }
  return OrgOutcome::stay();
}

// The skill filter and the scroll of the hood list: the gangs page's own,
// else the lieutenant's members'.
OrgOutcome on_gang_skill(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  const bool gangs = o.page == Page::Gangs;
  std::uint8_t& f = o.people.skill_filter[gangs ? 0 : 1];
  if (f == b.a) return OrgOutcome::stay();
  f = static_cast<std::uint8_t>(b.a);
  (gangs ? o.people.gangs_scroll : o.people.member_scroll) = 0;
  return OrgOutcome::stay();
}

OrgOutcome on_gang_scroll(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  std::int32_t& r = o.page == Page::Gangs ? o.people.gangs_scroll : o.people.member_scroll;
  // Only the floor is kept here; hood_list_rec limits the other end by offering the step down only
  // while people remain below.
  r = std::max(0, clamp32(r + b.a));
  return OrgOutcome::stay();
}

OrgOutcome on_informer(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  o.people.informer = static_cast<std::uint8_t>(b.a);
  return OrgOutcome::stay();
}

OrgOutcome on_tick(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  // The index is a tab value, so 4 is the free hoods. No price is updated, since snitch adds it up
  // from the ticks.
  if (b.a < 0 || b.a > 8) return out_of_range();
  o.people.ticks[static_cast<std::size_t>(b.a)] = !o.people.ticks[static_cast<std::size_t>(b.a)];
  return OrgOutcome::stay();
}

OrgOutcome on_snitch_yes(Organiser& o, Sess& s, const Btn&, std::int32_t, std::int32_t) {
  GangsPage::snitch_accept(o, s);
  return OrgOutcome::stay();
}

OrgOutcome on_snitch_no(Organiser& o, Sess&, const Btn&, std::int32_t, std::int32_t) {
  o.people.informer.reset();
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 9> BUTTONS = {{
    {K::Offer, on_offer},
    {K::GangTab, on_gang_tab},
    {K::GangsMap, on_gangs_map},
    {K::GangSkill, on_gang_skill},
    {K::GangScroll, on_gang_scroll},
    {K::Informer, on_informer},
    {K::Tick, on_tick},
    {K::SnitchAccept, on_snitch_yes},
    {K::SnitchReject, on_snitch_no},
}};

}  // namespace

std::span<const ButtonRow> GangsPage::buttons() { return BUTTONS; }

void GangsPage::snitch_accept(Organiser& o, session::Session& s) {
  // Empty when the index no longer names an available informer; nothing is bought then and the
  // panel just closes.
  const std::optional<Snitch> offer = snitch(o.people, s.world, compose::player_slot(s.world));
  if (offer && !s.world.gang_slots.empty()) {
    const std::size_t slot = std::min<std::size_t>(s.world.player_gang, s.world.gang_slots.size() - 1);
    // The price is checked again as it is paid.
    const auto g = static_cast<std::uint32_t>(slot);
    // Cash counts as 0 when the slot holds no gang. With a price of 500, cash of 499 returns early
    // and leaves the panel open, while 500 is enough.
    const std::int64_t cash = compose::holds_gang(s.world, g) ? sim::week::gang_data(s.world, g).cash : 0;
    if (cash < offer->price) {
      o.status = "Not enough cash.";
      return;
    }
    sim::law::informer::buy(s.world, offer->people, offer->amounts, o.people.ticks, slot, offer->price);
    o.status = "Paid $" + std::to_string(offer->price) + " to " + offer->first + " " + offer->last + ".";
  }
  o.people.informer.reset();
}

}  // namespace game::organiser::people
