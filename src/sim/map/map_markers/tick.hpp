#pragma once
// The tick of the map markers and effects.
namespace sim::world {
struct World;
}

namespace sim::map_markers {

void tick(world::World& world);

}  // namespace sim::map_markers
