/*
 * Hands a press on the card's Biz button to `biz_click` with the organiser's orders and the
 * session, then returns the stay outcome.
 */
#include "game/organiser/money/business_panel.hpp"

#include <array>

#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser::money {

namespace {

OrgOutcome on_business(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  // Just the low byte of `b.b` is passed on, so 0x105 arrives as 5.
  biz_click(o.orders, s, b.a, b.b & 0xFF);
  return OrgOutcome::stay();
}

constexpr std::array<ButtonRow, 1> BUTTONS = {{{Btn::Kind::Biz, on_business}}};

}  // namespace

std::span<const ButtonRow> BusinessCard::buttons() { return BUTTONS; }

}  // namespace game::organiser::money
