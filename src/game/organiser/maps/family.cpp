/*
 * Runs the maps page's life cycle: coming from another page starts it unenlarged and without zoom,
 * opening it from itself changes nothing, and leaving it runs orders::placement_close.
 */
#include "game/organiser/base/maps/family.hpp"

#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/maps/maps_page.hpp"

namespace game::organiser::maps {

void MapsPages::open(Organiser& o, session::Session&, Page p, Page from) {
  if (from == p) return;
  o.reports.enlarged = false;
  o.reports.zoom = false;
}

void MapsPages::close(Organiser& o, session::Session& s, Page, Page) { orders::placement_close(o, s); }

void MapsPages::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Page) {
  MapsPage::draw(o, f, art, s);
}

}  // namespace game::organiser::maps
