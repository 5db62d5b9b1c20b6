#pragma once
// The accountant page as a type: its draw and its buttons (the map panel's
// tools, the tabs, the audit and the cards, the staff buttons).
#include <span>

#include "game/organiser/page_types.hpp"

namespace game::organiser::money {

struct AccountantPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::money
