#pragma once
// Smoke puffs.
namespace sim::world {
struct World;
}
namespace sim::vehicles::vehicle {
class SpriteFrames;
}

namespace sim::combat::puffs {

// Steps every smoke puff.
void tick(world::World& world, const vehicles::vehicle::SpriteFrames& frames);

}  // namespace sim::combat::puffs
