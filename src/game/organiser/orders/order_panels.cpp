/*
 * Ties the button kinds of the orders panel and the clipboard to their click handlers. A button
 * carries its action in b.a and an argument in b.b, which the handlers pass on before staying on
 * the page. The pick button is the exception, as it can send the player to the map.
 */
#include "game/organiser/orders/order_panels.hpp"

#include <array>

#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser::orders {

namespace {

using K = Btn::Kind;
using Sess = session::Session;

OrgOutcome on_order(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  if (b.a == static_cast<std::int64_t>(OrdBtn::Pick)) return OrdersPanel::pick(o, s);
  ord_click(o, s, static_cast<OrdBtn>(b.a), b.b);
  return OrgOutcome::stay();
}

OrgOutcome on_clip(Organiser& o, Sess& s, const Btn& b, std::int32_t, std::int32_t) {
  clip_click(o, s, static_cast<clipboard::ClipBtn>(b.a), b.b);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> ORDER_BUTTONS = {{{K::Ord, on_order}}};
constexpr std::array<ButtonRow, 1> CLIP_BUTTONS = {{{K::Clip, on_clip}}};

}  // namespace

std::span<const ButtonRow> OrdersPanel::buttons() { return ORDER_BUTTONS; }
std::span<const ButtonRow> Clipboard::buttons() { return CLIP_BUTTONS; }

// The order of the attempts matters: the first that applies ends the click. A map pick is asked
// for only when no card or picker opened and the crime type has a prompt.
OrgOutcome OrdersPanel::pick(Organiser& o, session::Session& s) {
  if (money::biz_reopen(o, s)) return OrgOutcome::stay();
  if (orders::new_order_open(o.orders) && o.orders.ord.job_card.has_value()) {
    clip_open_card(o, s);
    return OrgOutcome::stay();
  }
  if (clip_open_picker(o, s)) return OrgOutcome::stay();
  if (auto ask = pick_request(o.orders)) {
    OrgOutcome out = OrgOutcome::of(OrgOutcome::Kind::Pick);
    out.pick_kind = ask->kind;
    out.prompt = ask->prompt;
    return out;
  }
  return OrgOutcome::stay();
}

}  // namespace game::organiser::orders
