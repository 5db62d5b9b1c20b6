#pragma once
// The maps page as a family object; its panels' state is the record's
// `lt_map`, which the other pages' map panels share.
#include "game/organiser/base/page_family.hpp"

namespace game::organiser::maps {

struct MapsPages final : PageFamily {
  void open(Organiser& o, session::Session& s, Page p, Page from) override;
  void close(Organiser& o, session::Session& s, Page p, Page to) override;
  void draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page p) override;
};

}  // namespace game::organiser::maps
