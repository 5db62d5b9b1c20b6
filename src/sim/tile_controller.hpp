#pragma once
// The controller of a city tile, with the side effects a change has on the
// gangs' knowledge, area grids and tile lists.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sim/world/object.hpp"

namespace sim::map {
class Map;
}
namespace sim::world {
struct World;
}

namespace sim::tile_controller {

// Sets (`set`) the tile's controller to `who`, or clears it; 1 when the
// controller changed or was cleared, else 0. `map` may be null.
std::int32_t set_controller_on(world::World& w, std::shared_ptr<const map::Map> map, std::size_t block,
                               std::size_t tile, bool set, world::object::ObjId who);

}  // namespace sim::tile_controller
