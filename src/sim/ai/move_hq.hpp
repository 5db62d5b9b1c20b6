#pragma once
// Moving a gang's headquarters with everybody who lives there.
#include <cstdint>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai {

// The people who live at the gang's headquarters: its "t1a", "t1b",
// "hoods_a" and "hoods_b", then each lieutenant of "t1f_a" and of "t1f_b"
// with his hoods, his squads and their hoods.
std::vector<world::object::ObjId> hq_move_people(const world::World& world, world::object::ObjId gang);

// Sets the slot's headquarters to (x, y) and places the gang and its
// people there; the members' home position follows, the gang's does not.
void move_hq(world::World& world, std::uint32_t slot, std::int16_t x, std::int16_t y);

}  // namespace sim::ai
