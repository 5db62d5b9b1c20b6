#pragma once
// The weekly turn's view of the gangs.
#include <cstdint>

#include "formats/save/objects/gang.hpp"
#include "sim/economy/net_worth.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The gang record of a gang slot (below the world's gang count); a slot
// beyond the slots or one not holding a gang stops the program.
const formats::save::objects::person::Gang& gang_data(const world::World& world, std::uint32_t slot);
// The same for writing (the object is marked changed).
formats::save::objects::person::Gang& gang_data_mut(world::World& world, std::uint32_t slot);

// The gang's net worth in parts.
economy::net_worth::NetWorthParts net_worth(world::World& world, std::uint32_t slot);

}  // namespace sim::week
