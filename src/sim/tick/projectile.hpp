#pragma once
// Projectiles thrown in the street.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct PeopleRun;
}
namespace sim::tick::vehicle {
class SpriteFrames;
}

namespace sim::tick::projectile {

// Steps every projectile; `fix_gc1` is the correction GC1.
void world_step(world::World& world, people::PeopleRun& run, const vehicle::SpriteFrames& frames, bool fix_gc1);

}  // namespace sim::tick::projectile
