#pragma once
// The gang slots' five property lists, rebuilt once a week from the city's
// tiles and their controllers.
#include <array>
#include <cstdint>

#include "sim/core/env_switch.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::property_lists {

// The lengths of the new lists 1, 2, 4 and 5 and the positions added to
// list 3, in list order: list 1, list 2, list 3 additions, list 4, list 5.
using RebuildCounts = std::array<std::uint32_t, 5>;

// Lists 1, 2, 4 and 5 from nothing, list 3 only grown. A slot past the
// slot list changes nothing and counts 0. Draws nothing.
RebuildCounts rebuild_property_lists(world::World& world, std::uint32_t slot);

// QZ_PROPERTY_WALK_VERIFY: the tile walk kept from the slot before is
// checked against one walked afresh.
inline constinit core::EnvCell PROPERTY_WALK_VERIFY{"QZ_PROPERTY_WALK_VERIFY", core::EnvRule::ExactlyOne};

}  // namespace sim::gangs::property_lists
