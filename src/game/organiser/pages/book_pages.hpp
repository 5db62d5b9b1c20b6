#pragma once
// The newspaper, graphs and options pages as types, and the page buttons
// they and the maps page draw (their clicks are clicks.cpp's).
#include <span>

#include "game/organiser/base/page_types.hpp"

namespace game::organiser::pages {

struct NewsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
};
struct GraphsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
};
struct OptionsPage {
  static void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);
};
struct PageButtons {
  static std::span<const ButtonRow> buttons();
};

}  // namespace game::organiser::pages
