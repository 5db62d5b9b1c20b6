#pragma once
// The resources page as a type: its draw (with the dragged item's picture)
// and its buttons (the holders, the market, the trades, the bribes).
#include <cstdint>
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::people {

struct ResourcesPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
  // Opens the page on a holder's equipment from a staff page, which the
  // page's back button returns to.
  static void enter(Organiser& o, std::uint32_t holder, Page from);
};

}  // namespace game::organiser::people
