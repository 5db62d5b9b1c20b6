#pragma once
// The lawyer page as a type: its draw and its buttons (reports and orders,
// the tabs, the law cards' categories, the crimes, the staff buttons).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::money {

struct LawyerPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::money
