#pragma once
// Arming a gang's people: scores by the danger of their jobs and weapons
// handed out along the sorted list.
#include <cstdint>
#include <vector>

#include "sim/plans/sorts.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::gang_ai_arm {

// (score, person).
using plans::ArmEntry;

// The scores of one lieutenant's people.
std::vector<ArmEntry> lieutenant_scores(world::World& world, std::uint32_t slot, world::object::ObjId lieutenant);
// Gives the person the weapon; codes 1 to 3 draw once for the level.
void set_weapon(world::World& world, world::object::ObjId person, std::uint8_t weapon);

}  // namespace sim::ai::gang_ai_arm
