#pragma once
// A protection order: the gang's protection rate set over an area of
// blocks, and the payments of the businesses it protects there.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::plans::protection {

// Sets the rate for the gang above `holder` (followed through the owners)
// in every block of the area, and the payment of each business there whose
// tile link names that gang. Nothing when no owner on the way is a gang.
void adjust_protection(world::World& w, world::object::ObjId holder, const formats::save::objects::BitGrid& area,
                       std::int16_t rate);
// The same for one block of the city.
void adjust_protection_block(world::World& w, world::object::ObjId holder, std::uint32_t bx, std::uint32_t by,
                             std::int16_t rate);

}  // namespace sim::plans::protection
