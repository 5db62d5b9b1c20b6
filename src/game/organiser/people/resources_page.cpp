/*
 * Handles the clicks that change the resources page: another holder, opening or closing the
 * market, a trade, and cancelling a bribe. The first two only change organiser state, while trades
 * go through res_act and bribes through a command on the session. ResourcesPage::enter is the way
 * in from another page and notes where to return.
 */
#include "game/organiser/base/people/resources_page.hpp"

#include <array>

#include "game/commands/command.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/trades.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"

namespace game::organiser::people {

namespace {

using K = Btn::Kind;
using Sess = session::Session;

OrgOutcome on_holder(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  o.people.holder = static_cast<std::uint32_t>(b.a);
  o.status.clear();
  // A pending sale concerns goods of the holder shown before, so it ends when he changes. A
  // pending purchase stays and goes on for the new holder.
  if (o.market_pick && o.people.market_side) {
    o.market_pick.reset();
    o.people.market_side = false;
  }
  return OrgOutcome::stay();
}

OrgOutcome on_market(Organiser& o, Sess&, const Btn& b, std::int32_t, std::int32_t) {
  o.people.market = b.a != 0;
  o.market_pick.reset();
  o.people.market_side = false;
  return OrgOutcome::stay();
}

OrgOutcome on_trade(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  res_act(o, s, b.a, b.b);
  return OrgOutcome::stay();
}

OrgOutcome on_cancel_bribe(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  const auto law = lawyer_of(s);
  // The sign is tested before the cast, which would turn -1 into a huge index. A refused command
  // leaves the status line as it was.
  if (law && b.a >= 0)
    if (const commands::Outcome r = commands::apply(s, commands::CancelBribe{*law, static_cast<std::size_t>(b.a)}))
      o.status = r->text;
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 4> BUTTONS = {{
    {K::Holder, on_holder},
    {K::Market, on_market},
    {K::Res, on_trade},
    {K::CancelBribe, on_cancel_bribe},
}};

}  // namespace

std::span<const ButtonRow> ResourcesPage::buttons() { return BUTTONS; }

void ResourcesPage::enter(Organiser& o, std::uint32_t holder, Page from) {
  o.people.holder = holder;
  o.people.res_return = from;
  o.page = Page::Resources;
  // This flag makes weapons_shown answer false, so the page opens on vehicles even for a
  // lieutenant.
  o.people.res_from_staff = true;
  o.people.scroll = 0;
  o.status.clear();
}

}  // namespace game::organiser::people
