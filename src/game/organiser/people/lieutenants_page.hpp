#pragma once
// The lieutenants page as a type: its draw and its buttons (the pool and
// squad groups, the skills and squad views, the team tabs, the swap, the
// hood moves, the side panel's modes).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::people {

struct LieutenantsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::people
