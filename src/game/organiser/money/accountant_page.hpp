#pragma once
// The accountant page as a type: its draw and its buttons (the map panel's
// tools, the tabs, the audit and the cards, the staff buttons).
#include <cstdint>
#include <span>

#include "game/organiser/page_types.hpp"

namespace game::organiser::money {

struct AccountantPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

// The job card's buttons: the lawyer's card takes them while it is open on
// his page (or on the maps page entered from it), else the audit card.
void job_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);

}  // namespace game::organiser::money
