#include "sim/combat/puffs.hpp"

#include "base/fatal.hpp"

namespace sim::combat::puffs {

void tick(world::World&, const vehicles::vehicle::SpriteFrames&) { base::not_built("sim::combat::puffs::tick"); }

}  // namespace sim::combat::puffs
