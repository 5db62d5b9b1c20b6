#pragma once
// Sending a car to a place.
#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::law::police_car {

// Sends the vehicle to the target; the target moves to where it will stop.
void go_to_world(world::World& world, const world::map::Map& map, world::object::ObjId vehicle, world::Pos& target);

}  // namespace sim::law::police_car
