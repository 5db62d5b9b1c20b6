#pragma once
// The recruit page as a type: its draw and its buttons (the candidate
// categories, their scroll, the demand view).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::people {

struct RecruitPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::people
