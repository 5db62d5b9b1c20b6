#pragma once
// The weekly turn's view of the gangs.
#include <cstdint>

#include "formats/save/objects/gang.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The gang record of a gang slot (below the world's gang count), for
// writing.
formats::save::objects::person::Gang& gang_data_mut(world::World& world, std::uint32_t slot);

}  // namespace sim::week
