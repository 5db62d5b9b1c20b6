#include "sim/tick/projectile.hpp"

#include "base/fatal.hpp"

namespace sim::tick::projectile {

void world_step(world::World&, people::PeopleRun&, const vehicle::SpriteFrames&, bool) {
  base::not_built("sim::tick::projectile::world_step");
}

Projectile setup(world::World&, world::object::ObjId, std::uint8_t, const behaviour::Pos&, const behaviour::Pos&,
                 std::uint8_t) {
  base::not_built("sim::tick::projectile::setup");
}
void spawn(world::World&, const Projectile&) { base::not_built("sim::tick::projectile::spawn"); }

}  // namespace sim::tick::projectile
