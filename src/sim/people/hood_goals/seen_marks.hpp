#pragma once
// The marks that a person was seen by a gang code.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::hood_goals {

void seen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang);
// Counts the person (record types 0x1A to 0x1F) out of gang slot `gang`'s
// sightings: the gang's `sightings` and, when he stands in its territory
// (`turf_slot`), its `turf_sightings` go down by one. The person's seen byte stays.
void unseen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang);

}  // namespace sim::people::hood_goals
