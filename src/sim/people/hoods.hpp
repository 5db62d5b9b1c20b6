#pragma once
// The hoods of a gang.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::people::hoods {

// The number of the gang's members.
std::int32_t gang_size(const world::World& world, std::uint32_t slot);

}  // namespace sim::people::hoods
