#pragma once
// The maps page as a type, and the map panels the pages share (the rooftop
// and plan panels with their tools, overlays, enlarging and clicks).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::maps {

struct MapsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
  static std::span<const ButtonRow> buttons();
};

struct MapPanel {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::maps
