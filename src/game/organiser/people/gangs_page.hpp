#pragma once
// The gangs page as a type: its draw and its buttons (the gang tabs, the
// map toggle, the hood list's skill filter and scroll, the offers, the
// informer panel).
#include <cstdint>
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::people {

struct GangsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
  // The chosen informer's offer paid for the ticked tabs (the price checked
  // again against the gang's cash), then the panel closed.
  static void snitch_accept(Organiser& o, session::Session& s);
};

}  // namespace game::organiser::people
