#pragma once
// Placing people at the start of a lieutenant's week.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::plans::lt_week_start {

// Moves a person (classes Civilian to T24) to the position and onto the
// tile lists; off the map only the street kind changes (to 54). A retired
// person (life byte 3) keeps his street kind. `packed` is
// x | y << 16 | sub-x << 32 | sub-y << 40.
void person_set_pos(world::World& world, const world::map::Map& map, world::object::ObjId person, std::uint64_t packed);

}  // namespace sim::plans::lt_week_start
