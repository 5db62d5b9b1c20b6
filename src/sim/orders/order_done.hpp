#pragma once
// The lieutenant's side of a finished order.
#include <cstdint>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::order_done {

// Moves the squad's takings to the lieutenant and the gang, writes the
// result into the lieutenant's plans and slots and asks him to reschedule.
void order_done_world_with(world::World& world, world::object::ObjId person, world::object::ObjId lieutenant,
                           const formats::save::objects::person::RouteHead& order, std::uint8_t takings_switch);

}  // namespace sim::orders::order_done
