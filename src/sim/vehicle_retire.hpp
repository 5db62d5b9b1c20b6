#pragma once
// Vehicles that leave the street.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::vehicle_retire {

// Takes a live vehicle off the street and into the world's list 11, its
// people, lists and deliveries let go; `drop_links` also drops its "+0x28"
// links.
void retire_vehicle(world::World& world, world::object::ObjId vehicle, bool drop_links);

}  // namespace sim::vehicle_retire
