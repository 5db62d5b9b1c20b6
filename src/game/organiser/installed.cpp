/*
 * Builds the standard Installed, whose functions look up the art and records each time they are
 * called, choosing the art by the organiser's scaled flag.
 */
#include "game/organiser/base/installed.hpp"

#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/drag_pictures.hpp"

namespace game::organiser {

Installed Installed::standard() {
  Installed i;
  i.org_art = [](const Organiser& o) { return org_art::get(o.scaled); };
  i.records = []() -> org_rec::Holders& { return org_rec::holders(); };
  i.res_zones = people::zones;
  return i;
}

}  // namespace game::organiser
