#pragma once
// The newspaper, graphs and options pages as one family object that keeps
// their state.
#include <optional>

#include "game/organiser/base/pages/state.hpp"
#include "game/organiser/base/page_family.hpp"

namespace game::organiser::pages {

// The newspaper, graphs and options pages with their state.
struct BookPages final : PageFamily, State {
  void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) override;
  void open(Organiser& o, session::Session& s, Page p, Page from) override;
};

}  // namespace game::organiser::pages
