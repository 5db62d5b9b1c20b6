#include "sim/combat/projectile.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::combat::projectile {

void world_step(world::World&, people::PeopleRun&, const vehicles::vehicle::SpriteFrames&, bool) {
  base::not_built("sim::combat::projectile::world_step");
}

Projectile setup(world::World&, world::object::ObjId, std::uint8_t, const world::Pos&, const world::Pos&,
                 std::uint8_t) {
  base::not_built("sim::combat::projectile::setup");
}
void spawn(world::World&, const Projectile&) { base::not_built("sim::combat::projectile::spawn"); }

}  // namespace sim::combat::projectile
