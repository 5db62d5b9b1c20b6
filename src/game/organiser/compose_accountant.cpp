#include "base/fatal.hpp"
#include "game/organiser/organiser.hpp"

namespace game::organiser {

void Organiser::compose_accountant(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_accountant");
}
void Organiser::compose_lawyer(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_lawyer");
}
void Organiser::compose_maps(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_maps");
}

}  // namespace game::organiser
