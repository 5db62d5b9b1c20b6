#pragma once
// Sending a car to a place.
#include "sim/map/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::map {
struct Map;
}

namespace sim::law::police_car {

// Sends the vehicle to the target; the target moves to where it will stop.
void go_to_world(world::World& world, const map::Map& map, world::object::ObjId vehicle, map::behaviour::Pos& target);

}  // namespace sim::law::police_car
