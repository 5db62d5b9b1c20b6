#include "sim/map/map_markers/tick.hpp"

#include "base/fatal.hpp"

namespace sim::map::map_markers {

void tick(world::World&) { base::not_built("sim::map::map_markers::tick"); }

}  // namespace sim::map::map_markers
