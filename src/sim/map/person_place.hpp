#pragma once
// Placing a person at a position of the map and on its tile lists.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::world {
struct World;
}

namespace sim::map::person_place {

// Moves a person (classes Civilian to T24) to the position and onto the
// tile lists; off the map only the street kind changes (to 54). A retired
// person (life byte 3) keeps his street kind. `packed` is
// x | y << 16 | sub-x << 32 | sub-y << 40.
void person_set_pos(world::World& world, const world::map::Map& map, world::object::ObjId person, std::uint64_t packed);

}  // namespace sim::map::person_place
