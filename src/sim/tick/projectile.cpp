/*
 * world_step hands its qualified name to base::not_built and reads no argument.
 */
#include "sim/tick/projectile.hpp"

#include "base/fatal.hpp"

namespace sim::tick::projectile {

void world_step(world::World&, people::PeopleRun&, const vehicle::SpriteFrames&, bool) {
  base::not_built("sim::tick::projectile::world_step");
}

}  // namespace sim::tick::projectile
