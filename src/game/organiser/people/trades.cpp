/*
 * Turns clicks on the resources page into trades, or into a pending item that a later Accept
 * trades and a Reject drops. res_act chooses between the two from the button's kind, the market
 * flag and the table being shown. Its trades go through res_do, which applies the command and puts
 * the resulting text on the message line. The pending item is market_pick, with market_side
 * telling a sale from a purchase or gift; the helpers set both together with res_blocked, so the
 * three have to change as a set.
 */
#include "game/organiser/people/trades.hpp"

#include <array>
#include <string_view>

#include "game/commands/command.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/resources.hpp"
#include "game/session/session.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

namespace res = sim::gangs::resources;

// The kind is one of the shown table's.
bool shown_kind(const State& st, const sim::world::World& w, std::int64_t k) {
  // The sign is tested first, because a negative number cast to size_t would become a huge index.
  return k >= 0 && price(weapons_shown(st, w), static_cast<std::size_t>(k)).has_value();
}

void mark_sale(Organiser& o, std::size_t k) {
  o.market_pick = k;
  o.people.market_side = true;
  o.people.res_blocked = false;
}

void pick(Organiser& o, const sim::world::World& w, std::size_t k) {
  o.market_pick = k;
  o.people.market_side = false;
  // Money equal to the price is enough; a kind without a price counts as costing 0.
  o.people.res_blocked = gang_money(w) < price(weapons_shown(o.people, w), k).value_or(0);
}

void drop_pending(Organiser& o) {
  o.market_pick.reset();
  o.people.market_side = false;
  o.people.res_blocked = true;
}

}  // namespace

void res_act(Organiser& o, session::Session& s, std::int64_t kind, std::int64_t value) {
  if (!o.people.holder || kind < 0 || kind > static_cast<std::int64_t>(ResKind::Pic)) return;
  const sim::world::World& w = s.world;
  const bool weapons = weapons_shown(o.people, w);
  const bool market = o.people.market;
  // A negative value wraps to a huge k here, so the cases that use k test value first.
  const auto k = static_cast<std::size_t>(value);
  // Without the records lists there is no trade panel: a sale goes at once.
  const bool at_once = !records_lists(o);
  switch (static_cast<ResKind>(kind)) {
    case ResKind::WeaponIn:
      if (value >= 0) res_do(o, s, market ? BuyWeapon : GiveWeapon, k);
      return;
    case ResKind::VehicleIn:
      if (value >= 0) res_do(o, s, market ? BuyVehicle : GiveVehicle, k);
      return;
    case ResKind::WeaponOut:
    case ResKind::VehicleOut: {
      if (value < 0) return;
      const bool vehicle = static_cast<ResKind>(kind) == ResKind::VehicleOut;
      if (!market)
        res_do(o, s, vehicle ? ReturnVehicle : ReturnWeapon, k);
      else if (at_once)
        res_do(o, s, vehicle ? SellVehicle : SellWeapon, k);
      else if (shown_kind(o.people, w, value))
        mark_sale(o, k);
      return;
    }
    case ResKind::Pick:
      if (shown_kind(o.people, w, value)) pick(o, w, k);
      return;
    case ResKind::Accept: {
      if (!o.market_pick) return;
      const std::size_t p = *o.market_pick;
      // Outside a sale the code is summed from its bits: a vehicle in the market gives 2 + 4 = 6,
      // BuyVehicle, and a weapon outside the market gives 0, GiveWeapon.
      if (o.people.market_side)
        res_do(o, s, weapons ? SellWeapon : SellVehicle, p);
      else
        res_do(o, s, static_cast<std::uint8_t>((market ? 2 : 0) + (weapons ? 0 : 4)), p);
      return;
    }
    case ResKind::Reject:
      drop_pending(o);
      return;
    case ResKind::Panel:
    case ResKind::Pic:
      return;
  }
}

void res_do(Organiser& o, session::Session& s, std::uint8_t code, std::size_t kind) {
  if (!o.people.holder || code > SellVehicle) return;
  sim::world::World& w = s.world;
  const std::optional<Id> gang = compose::gang_object(w);
  const bool vehicle = (code & 4) != 0;
  // There are three vehicle kinds and six weapon kinds, so kind 3 passes with BuyWeapon and stops
  // here with BuyVehicle.
  if (!gang || kind >= (vehicle ? 3u : 6u)) return;
  const Id holder = *o.people.holder;
  const auto k = static_cast<std::uint32_t>(kind);
  const commands::Outcome r = commands::apply(s, commands::Trade{*gang, holder, static_cast<commands::TradeCode>(code), k});
  // A pending sale ends with the holder's last of the kind.
  if ((code == SellWeapon || code == SellVehicle) && o.people.market_side && o.market_pick == kind) {
    // Counted after the command, so a sale just made is included. While one is left the pick stays
    // pending and Accept can sell again.
    const std::size_t left = vehicle ? res::count_vehicles(w, holder, k) : res::held(w, holder, k);
    if (left == 0) drop_pending(o);
  }
  o.status = r ? r->text : r.error().text;
  // A refused trade skips the recheck, and a dead holder is ruled out before holder_kind is asked
  // about him.
  if (r && !w.is_dead(holder) && holder_kind(w, holder) == 0) recheck(o.people, s.world, holder);
}

}  // namespace game::organiser::people
