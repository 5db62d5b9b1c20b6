#include "sim/puffs.hpp"

#include "base/fatal.hpp"

namespace sim::puffs {

void tick(world::World&, const tick::vehicle::SpriteFrames&) { base::not_built("sim::puffs::tick"); }

}  // namespace sim::puffs
