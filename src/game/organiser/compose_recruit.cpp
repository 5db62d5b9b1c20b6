#include "base/fatal.hpp"
#include "game/organiser/organiser.hpp"

namespace game::organiser {

void Organiser::compose_recruit(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_recruit");
}
void Organiser::compose_gangs(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_gangs");
}
void Organiser::compose_resources(gfx::Frame&, gfx::Art&, session::Session&) {
  base::not_built("game::organiser::Organiser::compose_resources");
}

}  // namespace game::organiser
