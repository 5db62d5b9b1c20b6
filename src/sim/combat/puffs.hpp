#pragma once
// Smoke puffs.
namespace sim::world {
struct World;
}
namespace sim::tick::vehicle {
class SpriteFrames;
}

namespace sim::puffs {

// Steps every smoke puff.
void tick(world::World& world, const tick::vehicle::SpriteFrames& frames);

}  // namespace sim::puffs
