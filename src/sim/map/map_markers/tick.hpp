#pragma once
// The tick of the map markers and effects.
namespace sim::world {
struct World;
}

namespace sim::map::map_markers {

void tick(world::World& world);

}  // namespace sim::map::map_markers
