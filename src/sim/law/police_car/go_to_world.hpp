#pragma once
// Sending a car to a place.
#include "sim/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::map {
struct Map;
}

namespace sim::police_car {

// Sends the vehicle to the target; the target moves to where it will stop.
void go_to_world(world::World& world, const map::Map& map, world::object::ObjId vehicle, behaviour::Pos& target);

}  // namespace sim::police_car
